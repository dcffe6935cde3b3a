/*
 * Runs auto-programming as a chain of nested operations on the same command block. Each step
 * rewrites the block's operation code and calls RunOperation, and a step has failed when it leaves
 * LinkFailed set. AutoProgram first copies the chip type, debug mode, options and flags into a
 * Sequence, so these choices stay fixed while the steps rewrite the block. AutoProgramming stays
 * true for the whole run, and ChipChecksum reads it to compare the chip's sum with the buffer's.
 * Afterwards Succeeded or Failed updates the counts, the next ID code and the buzzer.
 */
#include "ops/auto_program.h"

#include <string>

#include "ops/chip_checks.h"
#include "ops/chip_command.h"
#include "ops/debug_mode.h"
#include "ops/ops_texts.h"
#include "ops/programming.h"
#include "ops/run_operation.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr std::uint8_t kWriteIdCode = 39;
constexpr int kBeepHz = 1000;

// The options as they stood when the sequence started.
struct Sequence {
  bool mtp;
  bool debug;
  std::uint8_t options;
  std::uint8_t flags;

  bool Option(std::uint8_t bit) const { return (options & bit) != 0; }
  bool Flag(std::uint8_t bit) const { return (flags & bit) != 0; }
};

// Runs one step as a nested operation; true when it succeeded.
bool RunStep(Context& ctx, std::uint8_t code) {
  ctx.station.Block.SetOperation(code);
  RunOperation(ctx);
  return !ctx.station.LinkFailed;
}

// A step that follows another: the writer gets 100 ms to finish the previous command.
bool RunNextStep(Context& ctx, std::uint8_t code) {
  ctx.link.Pause(100);
  return RunStep(ctx, code);
}

void Beeps(Context& ctx, const Sequence& seq, int count, int milliseconds) {
  if (!seq.Flag(flag_bit::kBuzzerOn)) return;
  for (int i = 0; i < count; ++i) {
    // The beeps are 100 ms apart: four beeps give three gaps.
    if (i > 0) ctx.link.Pause(100);
    ctx.op.Beep(kBeepHz, milliseconds);
  }
}

// The steps in their order; false at the first failure that ends the sequence.
bool RunSteps(Context& ctx, const Sequence& seq) {
  Station& st = ctx.station;
  if (seq.Option(option_bit::kBlankCheck) && !RunStep(ctx, kBlankCheckCode)) return false;
  if (seq.mtp && !RunNextStep(ctx, kEraseCode)) return false;
  // The program step runs whatever the options say; only its source depends on debug mode.
  if (!RunNextStep(ctx, seq.debug ? kProgramDirectCode : kProgramFromMemoryCode)) return false;
  if (seq.Option(option_bit::kVerify) &&
      !RunNextStep(ctx, seq.debug ? kChipChecksumCode : kVerifyChipCode)) {
    return false;
  }
  if (seq.Flag(flag_bit::kIdCodeEnabled)) {
    // The ID code step pauses like RunNextStep, but it shows its own status text and replaces the
    // step's text when it fails.
    ctx.link.Pause(100);
    ctx.op.SetStatusText(text::kWritingIdCode);
    if (!RunStep(ctx, kWriteIdCode)) {
      ctx.op.SetStatusText(text::kIdCodeStepFailed);
      return false;
    }
  }
  if (seq.Option(option_bit::kSmart) && seq.mtp &&
      !RunNextStep(ctx, seq.debug ? kDebugSmartCode : kSmartCode)) {
    return false;
  }
  if (seq.Option(option_bit::kLdcProtect)) {
    // The result is ignored and LinkFailed is cleared, so a refused LDC protection neither ends
    // the sequence nor marks it failed.
    RunNextStep(ctx, kLdcProtectCode);
    st.LinkFailed = false;
  }
  if (seq.Option(option_bit::kReadProtect) && !RunNextStep(ctx, kReadProtectCode)) return false;
  if (seq.Option(option_bit::kHardwareWriteProtect) && seq.mtp) {
    RunNextStep(ctx, kHardwareProtectCode);
    st.LinkFailed = false;
  }
  return true;
}

void Succeeded(Context& ctx, const Sequence& seq) {
  Station& st = ctx.station;
  ctx.op.SetStatusText(text::kAutoProgramDone);
  // Paused counting skips only the success count; the ID start value still advances by IdStep.
  if (!seq.Flag(flag_bit::kCountingPaused)) {
    ++st.SuccessCount;
    ctx.controls.SetText(id::kSuccessCount, std::to_string(st.SuccessCount));
  }
  if (seq.Flag(flag_bit::kIdCodeEnabled)) {
    st.IdStartValue += st.IdStep;
    ctx.controls.SetText(id::kIdStart, std::to_string(st.IdStartValue));
  }
  Beeps(ctx, seq, 1, 500);
}

// The status line keeps the failing step's text.
void Failed(Context& ctx, const Sequence& seq) {
  Station& st = ctx.station;
  // Counted only while FailureCountArmed is still set, which AutoProgram sets at the start, and
  // counting is not paused; the four short beeps sound either way.
  if (st.FailureCountArmed && !seq.Flag(flag_bit::kCountingPaused)) {
    ++st.FailureCount;
    ctx.controls.SetText(id::kFailureCount, std::to_string(st.FailureCount));
  }
  Beeps(ctx, seq, 4, 100);
}

}  // namespace

void AutoProgram(Context& ctx) {
  Station& st = ctx.station;
  const CommandBlock& block = st.Block;
  const Sequence seq{block.ChipType() == kChipMtp, DebugMode(ctx), block.Options(),
                     block.Flags()};
  st.FailureCountArmed = true;
  st.AutoProgramming = true;

  // A locked writer gets nothing sent. LinkFailed is set and the function returns before Failed,
  // so no failure is counted and no beep sounds.
  if (seq.Flag(flag_bit::kWriterLocked)) {
    st.LinkFailed = true;
    ctx.op.SetStatusText(text::kAutoProgramLocked);
    st.AutoProgramming = false;
    return;
  }
  // One short beep marks the start of the sequence.
  Beeps(ctx, seq, 1, 100);
  if (RunSteps(ctx, seq)) {
    Succeeded(ctx, seq);
  } else {
    Failed(ctx, seq);
  }
  st.AutoProgramming = false;
}

}  // namespace kvl
