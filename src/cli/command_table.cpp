/*
 * Helpers that several command files share, and the table of commands.
 */
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "station/control_ids.h"

namespace kvl::cli {

// The validator accepts the path when it returns an empty string; any other string is the error
// text. "-" passes only when stdinAllowed is set, and otherwise the path must satisfy
// ReadableFile.
CLI::Option* AddInputFile(CLI::App& sub, CommandArguments& args, const std::string& name,
                          const std::string& help, bool stdinAllowed) {
  return sub.add_option(name, args.value, help)
      ->required()
      ->check(CLI::Validator(
          [stdinAllowed](std::string& path) {
            const bool fine = (stdinAllowed && path == "-") || ReadableFile(path);
            return fine ? std::string() : "无法读取文件: " + path;
          },
          "", "readable"));
}

// The values are read back from the panel's boxes, so this gives the range and checksum only after
// an operation has filled them.
void AddCodeRangeResult(CliSession& session) {
  Panel& panel = session.panel();
  session.Result()
      .Add("start", panel.Text(id::kStartAddress))
      .Add("end", panel.Text(id::kEndAddress))
      .Add("checksum", panel.Text(id::kChecksum));
}

const std::vector<CliCommand>& Commands() {
  // A function-local static: it is built on the first call, and every later call returns the same
  // vector.
  static const std::vector<CliCommand> table{
      DetectCommand(),
      ConfigCommand(),
      LoadCommand(),
      DownloadCommand(),
      ProgramCommand(),
      VerifyCommand(),
      BlankCommand(),
      ChipSumCommand(),
      MemSumCommand(),
      BufferSumCommand(),
      EraseCommand(),
      ProtectCommand(),
      CopyCommand(),
      InitStorageCommand(),
      SaveHexCommand(),
      LockFileCommand(),
      ViewCommand(),
      PasswordChangeCommand(),
      CountersCommand(),
      LockCommand(),
      BuzzerCommand(),
      ProductCodeCommand(),
      IdCommand(),
      MasterCommand(),
      PortsCommand(),
  };
  return table;
}

}  // namespace kvl::cli
