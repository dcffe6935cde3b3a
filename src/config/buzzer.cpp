/*
 * Sends the buzzer check box's state to the writer, updating the command block's buzzer bit first
 * and showing the outcome in the status line.
 */
#include "config/buzzer.h"

#include "config/offline_texts.h"
#include "config/writer_reply.h"
#include "station/control_ids.h"

namespace kvl {

void SwitchBuzzer(Context& ctx) {
  CommandBlock& block = ctx.station.Block;
  const bool on = ctx.controls.Checked(id::kBuzzer);
  // The bit follows the box before the question is asked, so a No still leaves it cleared in the
  // block.
  const std::uint8_t flags = block.Flags() & static_cast<std::uint8_t>(~flag_bit::kBuzzerOn);
  block.SetFlags(on ? static_cast<std::uint8_t>(flags | flag_bit::kBuzzerOn) : flags);
  if (!on && ctx.op.MessageBox(text::kBuzzerOffQuestion, text::kBuzzerOffCaption,
                               Icon::kQuestion, Buttons::kYesNo) != Answer::kYes) {
    return;
  }

  const auto reply = SendForReply(ctx, kBuzzerCode, 100, 50);
  if (!reply) return;
  const bool ok = *reply == ReplyToken::kOk;
  ctx.station.LinkFailed = !ok;
  if (!ok) {
    ctx.op.SetStatusText(text::kBuzzerFailed);
  } else {
    ctx.op.SetStatusText(on ? text::kBuzzerOn : text::kBuzzerOff);
  }
}

}  // namespace kvl
