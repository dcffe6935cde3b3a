// download FILE: the file goes into the path box and "下载文件代码" is clicked: the file is
// loaded again, sent to the writer's memory and confirmed by the writer's checksum. In debug
// mode the range is only taken over, without a writer (a locked file still needs one for its
// password).
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "ops/ops_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

int Run(CliSession& session, const CommandArguments& args) {
  session.Result().Add("path", args.value);
  const std::string file = session.InputFile(args.value);
  if (file.empty()) return session.UsageError("无法读取标准输入");
  const bool pcSide = session.settings().panel.debugMode && !IsLockedFileName(file);
  if (const int ready = pcSide ? session.StartWithoutLink() : session.Connect(); ready != kExitOk) {
    return ready;
  }

  session.panel().SetText(id::kFilePath, file);
  const std::size_t mark = StatusMark(session);
  Click(session, id::kDownload);
  const int outcome = OperationOutcome(session, mark, text::kMemorySumResult);
  if (outcome != kExitOk) return outcome;
  AddCodeRangeResult(session);
  return session.station().CodeDownloaded ? kExitOk : kExitFailed;
}

}  // namespace

CliCommand DownloadCommand() {
  return {"download",
          "下载文件代码 (load FILE and download it into the writer's memory; - reads standard "
          "input)",
          [](CLI::App& sub, CommandArguments& args) {
            AddInputFile(sub, args, "FILE", "代码文件 (the code file; - for standard input)");
          },
          Run};
}

}  // namespace kvl::cli
