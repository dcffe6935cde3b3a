// detect: probe the port for the writer and show what start-up shows.
#include "app/detection_texts.h"
#include "cli/command.h"
#include "cli/operation_outcome.h"

namespace kvl::cli {

CliCommand DetectCommand() {
  return {"detect", "探测编程器 (probe the port for the writer)", nullptr,
          [](CliSession& session, const CommandArguments&) {
            const std::size_t mark = StatusMark(session);
            const int outcome = session.Connect();
            // A failed probe has said why; a found writer is this command's result.
            if (outcome == kExitOk && !session.settings().output.verbose) {
              if (const auto port = StatusAfter(session, mark, text::kWriterDetectedOn)) {
                session.op().ShowResult(text::kWriterDetectedOn + *port);
              }
            }
            return outcome;
          }};
}

}  // namespace kvl::cli
