/*
 * Programs a chip over the current range in one of two ways. ProgramFromMemory has the writer
 * program from its own memory: it follows the progress reports up to range.end, then reads a
 * two-letter verdict. ProgramDirect scrambles the range with the product code, links up with code
 * 40, and streams the image in 8-byte writes. It then reads the verdict. Failures set LinkFailed
 * and leave a status text.
 */
#include "ops/programming.h"

#include <array>
#include <string>

#include "code/hex_text.h"
#include "link/link_texts.h"
#include "link/reply_token.h"
#include "ops/code_stream.h"
#include "ops/ops_texts.h"
#include "ops/range_command.h"

namespace kvl {
namespace {

// The writer's two-letter verdict after a programming step.
bool VerdictIsOk(Context& ctx, int attempts) {
  std::array<std::uint8_t, 16> reply{};
  // Two bytes are read; the callers allow 50 attempts after programming from memory and 100 after
  // the direct stream.
  ctx.link.ReadReply(reply.data(), reply.size(), 2, attempts);
  return ReplyIs(reply.data(), "OK");
}

}  // namespace

void ProgramFromMemory(Context& ctx, std::uint8_t code) {
  Station& st = ctx.station;
  const AddressRange range = st.Range;
  ctx.op.SetStatusText(std::string(text::kProgramming) + text::kWorking);
  if (!OpenRangeCommand(ctx, code, range, true)) return;

  ProgressRule rule;
  // Reports here count from range.start, unlike the chip copy, which counts from 0.
  rule.first = range.start;
  rule.stopAt = range.end;
  std::uint32_t last = range.start;
  {
    TransferProgress progress(ctx.op, "program", range.start, range.end);
    last = ReadProgressReports(ctx, rule, text::kProgramming, progress).last;
  }
  // The reports stopped short of the end, so no verdict is read and the failure is shown as
  // missing progress.
  if (last < range.end) {
    st.LinkFailed = true;
    ctx.op.SetStatusText(text::kProgrammingNoProgress);
    return;
  }
  if (VerdictIsOk(ctx, 50)) {
    ctx.op.SetStatusText(text::kProgrammed);
  } else {
    st.LinkFailed = true;
    ctx.op.SetStatusText(text::kProgrammingSumError);
  }
}

void ProgramDirect(Context& ctx) {
  Station& st = ctx.station;
  const AddressRange range = st.Range;
  // ReadProductCode sets the block's operation to 42, so the range and code 40 are put into the
  // block afterwards.
  ReadProductCode(ctx);
  ScrambleIntoTransmitImage(st, range.start, range.end);

  ctx.op.SetStatusText(std::string(text::kProgramming) + text::kWorking);
  st.Block.SetStart(range.start);
  st.Block.SetEnd(range.end);
  // Cleared just before the link-up, so the later checks see only this run's failures.
  st.LinkFailed = false;
  st.Block.SetOperation(kProgramDirectCode);
  if (!ctx.link.LinkUp()) {
    // A writer that cannot be reached is a link fault, never a bad chip.
    st.LinkFailed = true;
    st.FailureCountArmed = false;
    st.RetryTimerArmed = true;
    if (!ctx.link.PortLost()) ctx.op.SetStatusText(text::kWriterBusy);
    return;
  }
  std::array<std::uint8_t, 16> reply{};
  ctx.link.ReadReply(reply.data(), reply.size(), 2, 50);
  // An "EV" answer is handed to the link as a voltage fault, and nothing is streamed.
  if (ReplyIs(reply.data(), "EV")) {
    ctx.link.ReportVoltageFault();
    return;
  }

  ctx.link.Pause(20);
  // The stream uses 8-byte writes, cannot be aborted, and shows the address as four hex digits
  // after the programming text.
  const StreamStyle style{8, false, "program", [](std::uint32_t a) {
                            return text::kProgramming + std::string(text::kDirectAtAddress) +
                                   FormatHex(a, 4);
                          }};
  // With abortable false only a port failure ends the stream early; SendStream has already set
  // LinkFailed for it.
  if (SendStream(ctx, range.start, range.end, style) == StreamResult::kPortFailed) return;

  if (st.LinkFailed) {
    ctx.op.SetStatusText(text::kProgrammingFailed);
  } else if (VerdictIsOk(ctx, 100)) {
    ctx.op.SetStatusText(text::kProgrammed);
  } else {
    // A wrong stream sum is shown both in a warning box and on the status line.
    st.LinkFailed = true;
    ctx.op.MessageBox(text::kStreamSumWrong, text::kWarningCaption, Icon::kWarning,
                      Buttons::kOk);
    ctx.op.SetStatusText(text::kProgrammingSumError);
  }
}

}  // namespace kvl
