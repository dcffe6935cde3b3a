/*
 * Sends the lock check box's new state to the writer with operation 33 after the password check.
 * The box is restored whenever the change does not take effect.
 */
#include "config/writer_lock.h"

#include "config/offline_texts.h"
#include "config/password.h"
#include "config/writer_reply.h"
#include "station/control_ids.h"

namespace kvl {

void SetWriterLock(Context& ctx) {
  Controls& controls = ctx.controls;
  // A disabled box returns at once: nothing is sent and the box is not touched.
  if (!controls.Enabled(id::kWriterLock)) return;
  const bool locking = controls.Checked(id::kWriterLock);
  auto putBack = [&] { controls.SetChecked(id::kWriterLock, !locking); };
  if (!CheckPassword(ctx)) {
    putBack();
    return;
  }

  CommandBlock& block = ctx.station.Block;
  // Only the lock bit changes; the other flags go as the block holds them.
  std::uint8_t flags = block.Flags() & static_cast<std::uint8_t>(~flag_bit::kWriterLocked);
  if (locking) flags |= flag_bit::kWriterLocked;
  block.SetFlags(flags);
  const auto reply = SendForReply(ctx, kWriterLockCode, 12, 50);
  if (reply && *reply == ReplyToken::kOk) {
    ctx.op.SetStatusText(locking ? text::kWriterLockedNow : text::kWriterUnlockedNow);
    return;
  }
  putBack();
  // On a lost link the box is restored, but LinkFailed and the status text are left to the link's
  // own report.
  if (!reply) return;  // the link has said why
  ctx.station.LinkFailed = true;
  ctx.op.SetStatusText(text::kWriterLockFailed);
}

}  // namespace kvl
