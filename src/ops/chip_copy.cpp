/*
 * Copies a chip into the writer's programmer memory or, in debug mode, into the PC's code buffer.
 * Both paths first pass MayOverwriteMemory: the password, a yes/no warning, and a second password
 * for the master chip. The writer path initialises memory, opens a range command, follows the
 * writer's progress reports and reads back a 16-bit checksum. The PC path reads the chip block by
 * block into CodeBuffer and sums it locally. Both end in ShowCopySum, and CodeDownloaded is set
 * only when the copy is judged complete.
 */
#include "ops/chip_copy.h"

#include <algorithm>
#include <string>

#include "code/address_range.h"
#include "code/hex_text.h"
#include "config/password.h"
#include "ops/chip_blocks.h"
#include "ops/ops_texts.h"
#include "ops/programmer_memory.h"
#include "ops/range_command.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// The password, the confirmation, and for the master chip the password once more. False
// when the copy must not go on (a declined confirmation says so on the status line).
bool MayOverwriteMemory(Context& ctx, const char* question, bool masterChip) {
  if (!CheckPassword(ctx)) return false;
  if (ctx.op.MessageBox(question, text::kWarningCaption, Icon::kWarning, Buttons::kYesNo) !=
      Answer::kYes) {
    ctx.op.SetStatusText(text::kOperationAborted);
    return false;
  }
  // The short circuit skips the second password for an ordinary chip; for the master chip it is
  // asked only after the confirmation was accepted.
  return !masterChip || CheckPassword(ctx);
}

// "拷贝芯片数据检查和 =  " and the sum, which also goes into the checksum box; "XXXX" after a
// failure.
void ShowCopySum(Context& ctx, std::uint16_t sum) {
  std::string result = text::kCopySumResult;
  // On a link failure the checksum box is left as it was, and only the status line shows "XXXX".
  if (ctx.station.LinkFailed) {
    result += text::kNoSum;
  } else {
    // Four hex digits, so a sum of 0x1A2B is shown as "1A2B" in both places.
    const std::string hex = FormatHex(sum, 4);
    result += hex;
    ctx.controls.SetText(id::kChecksum, hex);
  }
  ctx.op.SetStatusText(result);
}

}  // namespace

void CopyChipToMemory(Context& ctx, std::uint8_t code) {
  Station& st = ctx.station;
  if (!MayOverwriteMemory(ctx, text::kCopyQuestion, code == kCopyMasterChipCode)) return;
  // Set before initialisation, so it stays set even if the initialisation or the copy fails
  // afterwards.
  st.MemoryRewritten = true;
  if (!InitProgrammerMemory(ctx, text::kInitMemoryFailed)) return;
  ctx.op.SetStatusText(std::string(text::kCopying) + text::kWorking);
  ctx.link.Pause(100);

  const AddressRange range = st.Range;
  if (!OpenRangeCommand(ctx, code, range, true)) return;
  ProgressRule rule;
  // Reports are followed only for a non-empty range, and they count from 0 rather than from
  // range.start.
  rule.enabled = range.start < range.end;
  rule.first = 0;
  rule.stopAt = range.end;
  rule.pauseMs = 300;
  std::uint32_t last = 0;
  {
    TransferProgress progress(ctx.op, "copy", range.start, range.end);
    const ProgressOutcome outcome = ReadProgressReports(ctx, rule, text::kCopying, progress);
    // A failed report read counts as having reached 0, so any range ending above 0 is then marked
    // as a link failure below.
    last = outcome.readFailed ? 0 : outcome.last;
  }
  // The copy fell short, for example last 0x7F00 against end 0x7FFF, so ShowCopySum will show
  // "XXXX".
  if (last < range.end) st.LinkFailed = true;

  st.CodeDownloaded = false;
  // The checksum word is read even after a shortfall; only the displayed result changes.
  const std::uint16_t sum = ctx.link.ReadWord16();
  ShowCopySum(ctx, sum);
  if (!st.LinkFailed) st.CodeDownloaded = true;
}

void CopyChipToBuffer(Context& ctx, std::uint8_t readCode) {
  Station& st = ctx.station;
  if (!MayOverwriteMemory(ctx, text::kCopyQuestionDebug, readCode == kReadMasterChipCode)) {
    return;
  }
  // Only the PC buffer is replaced here, not the writer's memory.
  st.MemoryRewritten = false;
  const ChipBlocksOutcome outcome = ReadChipInBlocks(
      ctx, readCode, std::string(text::kCopying) + text::kWorking,
      [](std::uint32_t a) { return AddressText(text::kCopying, a); }, "copy",
      [&st](std::uint32_t a, const std::uint8_t* data,
            std::size_t n) -> std::optional<std::uint32_t> {
        // Each block lands at its own address, so CodeBuffer mirrors the chip's layout.
        std::copy_n(data, n, st.CodeBuffer.begin() + a);
        return std::nullopt;
      });
  const AddressRange range = st.Range;
  std::uint16_t sum = 0;
  // An incomplete read leaves the sum at 0 and leaves CheckedRange unchanged.
  if (outcome.complete) {
    sum = BufferChecksum(st.CodeBuffer, range.start, range.end);
    st.CheckedRange = range;
    st.CodeDownloaded = true;
  }
  ShowCopySum(ctx, sum);
}

}  // namespace kvl
