#include "cli/command.h"

namespace kvl::cli {

const std::vector<CliCommand>& Commands() {
  static const std::vector<CliCommand> table{
      DetectCommand(),
      ConfigCommand(),
      LoadCommand(),
      SaveHexCommand(),
      LockFileCommand(),
      ViewCommand(),
      PasswordChangeCommand(),
      CountersCommand(),
      LockCommand(),
      BuzzerCommand(),
      ProductCodeCommand(),
      PortsCommand(),
  };
  return table;
}

}  // namespace kvl::cli
