/*
 * Handles the writer's counters: the settings dialog, clearing, pausing and setting. Each
 * operation first changes the PC's side (station counts, the command block's flags and counter
 * fields, the window's boxes), then calls AskWriteToWriter, checks the password and sends its
 * code, setting LinkFailed and the status line from the reply token. When AskWriteToWriter or the
 * password check returns false, the PC-side change stays in place.
 */
#include "config/counters.h"

#include <string>

#include "code/hex_text.h"
#include "config/offline_texts.h"
#include "config/password.h"
#include "config/writer_reply.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr std::size_t kCountDigits = 5;
constexpr std::size_t kDialogTextLength = 15;

void SetFlag(CommandBlock& block, std::uint8_t bit, bool on) {
  const std::uint8_t flags = block.Flags();
  block.SetFlags(static_cast<std::uint8_t>(on ? (flags | bit) : (flags & ~bit)));
}

void ShowCounts(Context& ctx) {
  ctx.controls.SetText(id::kSuccessCount, std::to_string(ctx.station.SuccessCount));
  ctx.controls.SetText(id::kFailureCount, std::to_string(ctx.station.FailureCount));
}

// The dialog as step 1 fills it: the two count fields as they read now, the maximum and
// the switch as the PC holds them.
Operator::CounterEntry DialogStart(const Context& ctx) {
  Operator::CounterEntry entry;
  // Fields are cut to 15 characters before going into the dialog.
  entry.success = ctx.controls.Text(id::kSuccessCount).substr(0, kDialogTextLength);
  entry.failure = ctx.controls.Text(id::kFailureCount).substr(0, kDialogTextLength);
  entry.maximum = std::to_string(ctx.station.CounterMaximum);
  entry.maximumEnabled = (ctx.station.Block.Flags() & flag_bit::kCounterMaximumEnabled) != 0;
  return entry;
}

// Shows the counter dialog until its values are valid. False when it was cancelled; the
// values taken so far stay on the PC.
bool TakeCounterSettings(Context& ctx) {
  Station& st = ctx.station;
  for (;;) {
    const auto entry = ctx.op.AskCounterSettings(DialogStart(ctx));
    if (!entry) return false;
    const auto success = FiveDigitCount(entry->success);
    const auto failure = FiveDigitCount(entry->failure);
    const auto maximum = FiveDigitCount(entry->maximum);
    if (!success || !failure || !maximum) {
      ctx.op.MessageBox(text::kCountNotDecimal, text::kInvalidInputCaption, Icon::kError,
                        Buttons::kOk);
      continue;
    }
    // Values are stored and shown before the maximum check, so a refused maximum reopens the
    // dialog with them, and a cancel then keeps them.
    st.SuccessCount = *success;
    st.FailureCount = *failure;
    st.CounterMaximum = *maximum;
    ShowCounts(ctx);
    SetFlag(st.Block, flag_bit::kCounterMaximumEnabled, entry->maximumEnabled);
    st.CounterMaximumEnabled = entry->maximumEnabled;
    ctx.controls.SetEnabled(id::kSuccessCount, true);
    ctx.controls.SetEnabled(id::kFailureCount, true);
    // An enabled maximum must exceed the success count: success 100 with maximum 100 is refused.
    if (entry->maximumEnabled && st.CounterMaximum <= st.SuccessCount) {
      ctx.op.MessageBox(text::kInvalidCounterMaximum, text::kInvalidInputCaption, Icon::kError,
                        Buttons::kOk);
      continue;
    }
    return true;
  }
}

}  // namespace

std::optional<std::uint32_t> FiveDigitCount(std::string_view text) {
  std::string digits;
  // Only the last five characters count, zero-padded: "123" gives 123, empty text 0, "1234567"
  // gives 34567, and "x12345" gives 12345 because the x is cut off; text over 40 characters fails.
  if (!TakeLastDigits(text, kCountDigits, digits)) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    // A non-digit among the kept five fails, so results range from 0 to 99999.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value;
}

void ShowCountingState(Controls& controls, bool paused) {
  controls.SetText(id::kPauseCount,
                   paused ? text::kResumeCountingCaption : text::kPauseCountingCaption);
  // While paused, the count boxes cannot be edited.
  controls.SetEnabled(id::kSuccessCount, !paused);
  controls.SetEnabled(id::kFailureCount, !paused);
}

void ClearCounter(Context& ctx) {
  Station& st = ctx.station;
  if (ctx.op.MessageBox(text::kClearCounterQuestion, text::kClearCounterCaption, Icon::kQuestion,
                        Buttons::kYesNoDefaultNo) != Answer::kYes) {
    return;
  }
  ctx.controls.SetText(id::kSuccessCount, text::kZeroCount);
  ctx.controls.SetText(id::kFailureCount, text::kZeroCount);
  st.SuccessCount = 0;
  st.FailureCount = 0;
  // The PC's counts are already zero here and stay so when AskWriteToWriter returns false.
  if (!AskWriteToWriter(ctx, text::kClearCounterWriteQuestion)) return;
  if (!CheckPassword(ctx)) return;

  st.Block.SetCounter(0);
  // The block's counter is zeroed before the command is sent.
  const auto reply = SendForReply(ctx, kClearCounterCode, 10, 50);
  if (!reply) return;
  const bool ok = *reply == ReplyToken::kOk;
  st.LinkFailed = !ok;
  ctx.op.SetStatusText(ok ? text::kCounterCleared : text::kCounterClearFailed);
}

void PauseCounting(Context& ctx) {
  Station& st = ctx.station;
  // The pause bit is toggled on the PC before the question and stays toggled when the writer is
  // not told.
  st.Block.SetFlags(static_cast<std::uint8_t>(st.Block.Flags() ^ flag_bit::kCountingPaused));
  const bool paused = (st.Block.Flags() & flag_bit::kCountingPaused) != 0;
  ShowCountingState(ctx.controls, paused);
  if (!AskWriteToWriter(ctx, text::kPauseWriteQuestion)) return;
  if (!CheckPassword(ctx)) return;

  const auto reply = SendForReply(ctx, kPauseCountingCode, 10, 50);
  if (!reply) return;
  const bool ok = *reply == ReplyToken::kOk;
  st.LinkFailed = !ok;
  if (!ok) {
    ctx.op.SetStatusText(text::kCountingStateFailed);
  } else {
    ctx.op.SetStatusText(paused ? text::kCountingPaused : text::kCountingResumed);
  }
}

void SetCounters(Context& ctx) {
  Station& st = ctx.station;
  if (!TakeCounterSettings(ctx)) return;
  // Only the success count and the maximum go to the writer; the failure count is the PC's.
  st.Block.SetCounter(st.SuccessCount);
  st.Block.SetCounterMaximum(st.CounterMaximum);
  if (!AskWriteToWriter(ctx, text::kSetCounterWriteQuestion)) return;
  if (!CheckPassword(ctx)) return;

  ctx.op.SetStatusText(text::kSettingCounter);
  ctx.link.Pause(100);
  const auto reply = SendForReply(ctx, kSetCounterCode, 16, 50);
  if (!reply) return;
  // Setting needs two OK tokens, the reply and a second read, and no LinkFailed set while reading
  // them.
  const bool ok = *reply == ReplyToken::kOk && ReadToken(ctx, 16, 50) == ReplyToken::kOk &&
                  !st.LinkFailed;
  st.LinkFailed = !ok;
  ctx.op.SetStatusText(ok ? text::kCounterSet : text::kCounterSetFailed);
}

}  // namespace kvl
