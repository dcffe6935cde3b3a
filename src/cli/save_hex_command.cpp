// save-hex FILE: "内存制作HEX文件" with the save dialog answered by FILE; saves the writer's
// programmer memory over the address range (the code buffer in debug mode). FILE "-" writes
// the HEX text to standard output; the texts then go to standard error.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "code/code_texts.h"
#include "code/hex_text.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

constexpr const char* kStdout = "-";

// Copies the saved file to standard output; false when it cannot be read or written.
bool CopyToStdout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::cout << in.rdbuf();
  std::cout.flush();
  return static_cast<bool>(std::cout);
}

int Run(CliSession& session, const CommandArguments& args) {
  const std::string& target = args.value;
  if (target.empty()) return session.UsageError("未指定目标文件");
  const bool toStdout = target == kStdout;
  if (toStdout && session.settings().json) {
    return session.UsageError("save-hex - 与 --json 不能同时使用: 两者都写标准输出");
  }
  const std::string file = toStdout ? session.TemporaryPath("memory.hex") : target;
  if (file.empty()) return session.UsageError("无法创建临时文件");
  if (const int connected = session.Connect(); connected != kExitOk) return connected;

  if (toStdout) {
    session.op().SetStdoutTaken(true);
    session.op().ShowPathAs(file, kStdout);
  }
  session.op().answers().savePath = file;
  const std::size_t mark = StatusMark(session);
  Click(session, id::kSaveHex);
  if (StatusAfter(session, mark, text::kSaveCreateFailed)) {
    if (!session.settings().output.verbose) session.op().ShowResult(text::kSaveCreateFailed);
    return session.UsageError("无法创建文件: " + target);
  }
  const int outcome = OperationOutcome(session, mark, text::kSaveSucceeded);
  const AddressRange range = session.station().Range;
  session.Result()
      .Add("start", FormatHex(range.start, 4))
      .Add("end", FormatHex(range.end, 4))
      .Add("path", toStdout ? std::string(kStdout)
                            : StatusAfter(session, mark, text::kSaveSucceeded).value_or(file));
  if (outcome == kExitOk && toStdout && !CopyToStdout(file)) {
    return session.UsageError("无法写标准输出");
  }
  return outcome;
}

}  // namespace

CliCommand SaveHexCommand() {
  return {"save-hex",
          "内存制作HEX文件 (save the writer's memory over the range as Intel HEX; - for "
          "standard output)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("FILE", args.value, "要写的HEX文件 (the HEX file to write)")
                ->required();
          },
          Run};
}

}  // namespace kvl::cli
