#pragma once
// One command of the command line. Each command (or each family of one-click commands)
// lives in a small file of its own and is listed once in the command table. One invocation
// may name several commands; they run in order on one station, and the first that fails
// stops the rest.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kvl::cli {

// The positional value, flag and named options a command declares for itself. A command may
// appear more than once in an invocation: each appearance gets its own copy.
struct CommandArguments {
  std::string value;  // the positional argument (a file name, an address, a choice)
  // Positional arguments bound as a list. A single std::string (value) is better: CLI11 then
  // knows the positional is full and lets the same command follow at once.
  std::vector<std::string> values;
  bool flag = false;
  // Named options of the command (--source, --new-password, --count); absent when not given.
  std::map<std::string, std::optional<std::string>> options;
};

// The value of a named option, absent when it was not given (or not declared).
inline std::optional<std::string> NamedOption(const CommandArguments& args,
                                              const std::string& name) {
  const auto it = args.options.find(name);
  return it == args.options.end() ? std::nullopt : it->second;
}

// Declares the command's positional argument that names a file to read (and, when
// stdinAllowed, "-" for standard input): a file that cannot be read is a usage error before
// anything runs.
CLI::Option* AddInputFile(CLI::App& sub, CommandArguments& args, const std::string& name,
                          const std::string& help, bool stdinAllowed = true);

// The code's range and checksum, as the window's boxes show them after a load or a
// download, into the command's result.
void AddCodeRangeResult(CliSession& session);

struct CliCommand {
  const char* name;
  const char* help;
  // Declares the command's own arguments on its subcommand; may be empty.
  std::function<void(CLI::App& sub, CommandArguments& args)> declare;
  // Runs the command; returns the exit code. The command connects (CliSession::Connect)
  // when it needs the writer, or starts without it (StartWithoutLink).
  std::function<int(CliSession& session, const CommandArguments& args)> run;
};

// Every command, in the order the help lists them.
const std::vector<CliCommand>& Commands();

// The commands, one function per command.
CliCommand DetectCommand();
CliCommand ConfigCommand();
CliCommand LoadCommand();
CliCommand DownloadCommand();
CliCommand ProgramCommand();
CliCommand VerifyCommand();
CliCommand BlankCommand();
CliCommand ChipSumCommand();
CliCommand MemSumCommand();
CliCommand BufferSumCommand();
CliCommand EraseCommand();
CliCommand ProtectCommand();
CliCommand CopyCommand();
CliCommand InitStorageCommand();
CliCommand SaveHexCommand();
CliCommand LockFileCommand();
CliCommand ViewCommand();
CliCommand PasswordChangeCommand();
CliCommand CountersCommand();
CliCommand LockCommand();
CliCommand BuzzerCommand();
CliCommand ProductCodeCommand();
CliCommand IdCommand();
CliCommand MasterCommand();
CliCommand PortsCommand();

}  // namespace kvl::cli
