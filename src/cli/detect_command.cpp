// detect: probe the port for the writer and show what start-up shows.
#include "cli/command.h"

namespace kvl::cli {

CliCommand DetectCommand() {
  return {"detect", "探测编程器 (probe the port for the writer)", nullptr,
          [](CliSession& session, const CommandArguments&) { return session.Connect(); }};
}

}  // namespace kvl::cli
