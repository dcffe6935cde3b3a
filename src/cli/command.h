#pragma once
// One command of the command line. Each command lives in a small file of its own and is
// listed once in the command table.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace CLI {
class App;
}

namespace kvl::cli {

// Positional values and flags a command declares for itself (a file name, ...).
struct CommandArguments {
  std::vector<std::string> values;
  bool flag = false;
  // Named options of the command (--source, --new-password); absent when not given.
  std::map<std::string, std::optional<std::string>> options;
};

// The value of a named option, absent when it was not given (or not declared).
inline std::optional<std::string> NamedOption(const CommandArguments& args,
                                              const std::string& name) {
  const auto it = args.options.find(name);
  return it == args.options.end() ? std::nullopt : it->second;
}

struct CliCommand {
  const char* name;
  const char* help;
  // Declares the command's own arguments on its subcommand; may be null.
  void (*declare)(CLI::App& sub, CommandArguments& args);
  // Runs the command on a session that has not connected yet; returns the exit code.
  int (*run)(CliSession& session, const CommandArguments& args);
};

// Every command, in the order the help lists them.
const std::vector<CliCommand>& Commands();

// The commands, one function per file.
CliCommand DetectCommand();
CliCommand ConfigCommand();
CliCommand LoadCommand();
CliCommand SaveHexCommand();
CliCommand LockFileCommand();
CliCommand ViewCommand();
CliCommand PasswordChangeCommand();
CliCommand CountersCommand();
CliCommand LockCommand();
CliCommand BuzzerCommand();
CliCommand ProductCodeCommand();
CliCommand PortsCommand();

}  // namespace kvl::cli
