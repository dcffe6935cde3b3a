// save-hex FILE: "内存制作HEX文件" with the save dialog answered by FILE; saves the writer's
// programmer memory over the address range (the code buffer in debug mode).
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "code/code_texts.h"
#include "code/hex_text.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

int Run(CliSession& session, const CommandArguments& args) {
  const std::string& file = args.values.at(0);
  if (file.empty()) return session.UsageError("未指定目标文件");
  if (const int connected = session.Connect(); connected != kExitOk) return connected;

  session.op().answers().savePath = file;
  const std::size_t mark = StatusMark(session);
  Click(session, id::kSaveHex);
  if (StatusAfter(session, mark, text::kSaveCreateFailed)) {
    return session.UsageError("无法创建文件: " + file);
  }
  const int outcome = OperationOutcome(session, mark, text::kSaveSucceeded);
  const AddressRange range = session.station().Range;
  session.Result()
      .Add("start", FormatHex(range.start, 4))
      .Add("end", FormatHex(range.end, 4))
      .Add("path", StatusAfter(session, mark, text::kSaveSucceeded).value_or(file));
  return outcome;
}

}  // namespace

CliCommand SaveHexCommand() {
  return {"save-hex", "内存制作HEX文件 (save the writer's memory over the range as Intel HEX)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("FILE", args.values, "the HEX file to write")->required()->expected(1);
          },
          Run};
}

}  // namespace kvl::cli
