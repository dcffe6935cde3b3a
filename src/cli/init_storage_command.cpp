// init-storage: F7, the full initialisation of the writer's programmer storage, after its
// question ("确实要完全擦除当前存储器么?") is answered by --yes or on a terminal.
#include "app/window_messages.h"
#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "config/programmer_storage_texts.h"

namespace kvl::cli {

CliCommand InitStorageCommand() {
  return {"init-storage", "F7 初始化存储器 (fully erase the writer's programmer storage)", nullptr,
          [](CliSession& session, const CommandArguments&) {
            if (const int connected = session.Connect(); connected != kExitOk) return connected;
            const std::size_t mark = StatusMark(session);
            session.window().Send(WindowMessage::kHotKey, kVkF7, 0);
            session.writer().WaitIdle();
            return OperationOutcome(session, mark, text::kStorageInitialised);
          }};
}

}  // namespace kvl::cli
