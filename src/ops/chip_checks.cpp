#include "ops/chip_checks.h"

#include <string>

#include "code/address_range.h"
#include "code/hex_text.h"
#include "ops/chip_blocks.h"
#include "ops/debug_mode.h"
#include "ops/ops_texts.h"
#include "ops/range_command.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

std::string Working(const char* prefix) { return std::string(prefix) + text::kWorking; }

// Opens the command with the voltage test and reads its reports by rule; nothing when the
// opening stopped the command.
std::optional<ProgressOutcome> RunRangeCommand(Context& ctx, std::uint8_t code,
                                               const char* prefix, const char* stage,
                                               const ProgressRule& rule) {
  ctx.op.SetStatusText(Working(prefix));
  const AddressRange range = ctx.station.Range;
  if (!OpenRangeCommand(ctx, code, range, true)) return std::nullopt;
  TransferProgress progress(ctx.op, stage, range.start, range.end);
  return ReadProgressReports(ctx, rule, prefix, progress);
}

// Blank check and verify on the writer: reports name the next address to examine, and the
// scan has passed when one lies beyond the end. The last address reached, or nothing when
// the command stopped at its opening.
std::optional<std::uint32_t> ScanRange(Context& ctx, std::uint8_t code, const char* prefix,
                                       const char* stage, int pauseMs) {
  const AddressRange range = ctx.station.Range;
  ProgressRule rule;
  rule.first = range.start;
  rule.stopAt = std::uint64_t{range.end} + 1;
  rule.pauseMs = pauseMs;
  std::optional<ProgressOutcome> outcome = RunRangeCommand(ctx, code, prefix, stage, rule);
  if (!outcome) return std::nullopt;
  return outcome->last;
}

}  // namespace

void ProgrammerChecksum(Context& ctx) {
  Station& st = ctx.station;
  const AddressRange range = st.Range;
  ctx.op.SetStatusText(Working(text::kMemorySumWorking));
  st.LinkFailed = false;
  const bool debugMode = DebugMode(ctx);

  std::uint16_t writerSum = 0;
  if (!debugMode) {
    // The reply to the block is read and not examined.
    if (!OpenRangeCommand(ctx, kProgrammerChecksumCode, range, false)) return;
    // A one-address range brings exactly one report; a longer one reports until the end.
    ProgressRule rule;
    rule.enabled = range.start <= range.end;
    rule.first = 0;
    rule.stopAt = range.start == range.end ? std::uint64_t{range.end} + 1 : range.end;
    rule.maxReads = range.start == range.end ? 1 : rule.maxReads;
    {
      TransferProgress progress(ctx.op, "checksum", range.start, range.end);
      const ProgressOutcome outcome =
          ReadProgressReports(ctx, rule, text::kMemorySumWorking, progress);
      const std::uint32_t last = outcome.readFailed ? 0 : outcome.last;
      if (last < range.end) st.LinkFailed = true;
    }
    writerSum = ctx.link.ReadWord16();
  }

  std::string result = text::kMemorySumResult;
  if (st.LinkFailed) {
    ctx.op.SetStatusText(result + text::kNoSum);
    return;
  }
  const std::uint16_t bufferSum = BufferChecksum(st.CodeBuffer, range.start, range.end);
  if (debugMode) writerSum = bufferSum;
  if (writerSum != bufferSum) {
    ctx.op.MessageBox(text::kMemorySumWrong, text::kWarningCaption, Icon::kWarning,
                      Buttons::kOk);
    result += text::kNoSum;
    st.LinkFailed = true;
  } else {
    const std::string sum = FormatHex(writerSum, 4);
    result += sum;
    ctx.controls.SetText(id::kChecksum, sum);
    st.CheckedRange = range;
  }
  ctx.op.SetStatusText(result);
}

void ChipChecksum(Context& ctx) {
  Station& st = ctx.station;
  const AddressRange range = st.Range;
  ProgressRule rule;
  rule.enabled = range.start < range.end;
  rule.first = range.start;
  rule.stopAt = range.end;
  if (!RunRangeCommand(ctx, kChipChecksumCode, text::kChipSumWorking, "checksum", rule)) return;
  // Without reports only a range ending at 0 can be judged.
  if (!rule.enabled && range.end != 0) st.LinkFailed = true;
  const std::uint16_t chipSum = ctx.link.ReadWord16();
  ctx.op.SetStatusText(std::string(text::kChipSumResult) +
                       (st.LinkFailed ? std::string(text::kNoSum) : FormatHex(chipSum, 4)));
  // The verify step of the debug sequence. A sum that never came is no verdict on the
  // chip: its "XXXX" stays.
  if (st.AutoProgramming && !st.LinkFailed) {
    if (chipSum == BufferChecksum(st.CodeBuffer, range.start, range.end)) {
      ctx.op.SetStatusText(text::kChipSumMatches);
    } else {
      st.LinkFailed = true;
      ctx.op.SetStatusText(text::kChipSumDiffers);
    }
  }
}

void BlankCheck(Context& ctx) {
  const AddressRange range = ctx.station.Range;
  const std::optional<std::uint32_t> last =
      ScanRange(ctx, kBlankCheckCode, text::kBlankCheckWorking, "blank", 0);
  if (!last) return;
  if (*last > range.end) {
    ctx.op.SetStatusText(text::kChipBlank + FormatHex(range.start, 5) + text::kRangeDash +
                         FormatHex(range.end, 5));
  } else {
    ctx.station.LinkFailed = true;
    ctx.op.SetStatusText(text::kChipNotBlank + FormatHex(*last, 5));
  }
}

void VerifyOnWriter(Context& ctx, std::uint8_t code) {
  const AddressRange range = ctx.station.Range;
  const std::optional<std::uint32_t> last =
      ScanRange(ctx, code, text::kVerifyWorking, "verify", 50);
  if (!last) return;
  if (*last > range.end) {
    ctx.op.SetStatusText(text::kVerifySucceeded);
  } else {
    ctx.station.LinkFailed = true;
    ctx.op.SetStatusText(text::kVerifyFailedAt + FormatHex(*last, 5));
  }
}

void VerifyOnPc(Context& ctx) {
  Station& st = ctx.station;
  const ChipBlocksOutcome outcome = ReadChipInBlocks(
      ctx, kReadChipCode, Working(text::kPcVerifyWorking),
      [](std::uint32_t a) { return text::kPcVerifyWorking + FormatHex(a, 5); }, "verify",
      [&st](std::uint32_t a, const std::uint8_t* data,
            std::size_t n) -> std::optional<std::uint32_t> {
        for (std::size_t i = 0; i < n; ++i) {
          if (data[i] != st.CodeBuffer[a + i]) {
            st.LinkFailed = true;
            return static_cast<std::uint32_t>(a + i);
          }
        }
        return std::nullopt;
      });
  if (outcome.complete) {
    ctx.op.SetStatusText(text::kVerifySucceeded);
  } else {
    ctx.op.SetStatusText(text::kPcVerifyFailedAt + FormatHex(outcome.failedAt, 4));
  }
}

}  // namespace kvl
