#include "code/hex_saver.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "code/code_texts.h"
#include "code/hex_records.h"
#include "code/hex_text.h"
#include "platform/replacing_file.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr std::uint8_t kReadProgrammerMemory = 3;
constexpr std::size_t kReceiveBufferSize = 512;

std::string FullPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.string();
}

void ReportSaveFailure(Context& ctx) { ctx.link.Fail(text::kSaveFailed); }

}  // namespace

void SaveMemoryAsHex(Context& ctx, const PasswordCheck& checkPassword) {
  Station& station = ctx.station;
  station.LinkFailed = false;
  station.AbortRequested = false;
  if (!checkPassword(ctx)) return;
  const std::optional<std::string> path = ctx.op.ChooseFileToSave(text::kSaveFileFilter);
  if (!path) return;
  // The records go into a temporary file that replaces the target only once every page
  // is in: a writer fault, a lost port or an abort leave the old file as it was.
  ReplacingFile file(*path);
  if (!file.Ok()) {
    ctx.op.SetStatusText(text::kSaveCreateFailed);
    return;
  }

  const bool debugMode = ctx.controls.Counts(id::kDebugMode);
  const std::uint32_t end = station.Range.end;
  const ProgressScope progress(ctx.op);
  std::array<std::uint8_t, kReceiveBufferSize> block{};
  std::string records;
  for (std::uint32_t a = station.Range.start; a <= end;) {
    if (station.AbortRequested) {
      ctx.op.SetStatusText(text::kUserAborted);
      return;
    }
    const std::uint32_t b = (a >> 8) == (end >> 8) ? end : (a | 0xFF);
    ctx.op.SetStatusText(text::kSavingBlock + FormatHex(a, 5) + "~" + FormatHex(b, 5));
    const std::size_t n = b - a + 1;
    if (debugMode) {
      std::copy_n(station.CodeBuffer.begin() + a, n, block.begin());
    } else {
      ctx.link.ReadRange(kReadProgrammerMemory, block.data(), block.size(), a, b);
      if (station.LinkFailed) {
        ReportSaveFailure(ctx);
        return;
      }
    }
    records.clear();
    AppendHexRecords(records, a, block.data(), n);
    // A write that fails (a full disk) must not end as "saved".
    if (!file.Write(records.data(), records.size())) {
      ReportSaveFailure(ctx);
      return;
    }
    ctx.op.ReportProgress({"save-hex", b - station.Range.start + 1, end - station.Range.start + 1});
    a = b + 1;
  }
  if (!file.Commit()) {
    ReportSaveFailure(ctx);
    return;
  }
  ctx.op.SetStatusText(text::kSaveSucceeded + FullPath(*path));
}

}  // namespace kvl
