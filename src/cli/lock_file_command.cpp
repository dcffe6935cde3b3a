// lock-file SRC: F8's locked-file making, its question answered by --yes or on a terminal,
// its open dialog answered by SRC; the locked copy goes into the home directory.
#include <CLI/CLI.hpp>

#include "app/window_messages.h"
#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "code/code_texts.h"

namespace kvl::cli {
namespace {

int Run(CliSession& session, const CommandArguments& args) {
  const std::string& source = args.value;
  session.Result().Add("source", source);
  if (const int connected = session.Connect(); connected != kExitOk) return connected;

  session.op().answers().openPath = source;
  const std::size_t mark = StatusMark(session);
  session.window().Send(WindowMessage::kHotKey, kVkF8, 0);
  session.writer().WaitIdle();
  const int outcome = OperationOutcome(session, mark, text::kLockedFileDone);
  if (outcome == kExitOk) {
    session.Result().Add("path", StatusAfter(session, mark, text::kLockedFileDone).value_or(""));
  }
  return outcome;
}

}  // namespace

CliCommand LockFileCommand() {
  return {"lock-file", "制作加密代码文件 (F8: write a locked .kvl copy of SRC into $HOME)",
          [](CLI::App& sub, CommandArguments& args) {
            AddInputFile(sub, args, "SRC", "要加密的代码文件 (the code file to lock)", false);
          },
          Run};
}

}  // namespace kvl::cli
