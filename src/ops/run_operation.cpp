/*
 * Runs one operation between start and end steps. It marks the station busy, then dispatches
 * through the table when a writer was found, or else arms the retry timer and reports the writer
 * busy.
 */
#include "ops/run_operation.h"

#include "link/link_texts.h"

namespace kvl {
namespace {

void UpdateCursor(Context& ctx) {
  if (ctx.hooks.UpdateCursor) ctx.hooks.UpdateCursor();
}

void LockCodeView(Context& ctx, bool locked) {
  if (ctx.hooks.LockCodeViewClicks) ctx.hooks.LockCodeViewClicks(locked);
}

}  // namespace

void RunOperation(Context& ctx) { RunOperation(ctx, Operations()); }

void RunOperation(Context& ctx, const OperationTable& table) {
  Station& st = ctx.station;
  st.BusyFlag = true;
  st.LinkFailed = false;
  UpdateCursor(ctx);

  if (!st.WriterFound) {
    // Timer 0 lets the reset listener pick up a writer that announces itself later.
    st.FailureCountArmed = false;
    st.RetryTimerArmed = true;
    st.LinkFailed = true;
    ctx.op.SetStatusText(text::kWriterBusy);
  } else {
    const std::uint8_t code = st.Block.Operation();
    // Only codes from kFirstCodeViewOperation up lock code-view clicks, but the end steps unlock
    // them after every code.
    if (code >= kFirstCodeViewOperation) LockCodeView(ctx, true);
    if (Operation run = table.Find(code)) run(ctx);
  }

  // An enclosing auto-programming sequence keeps BusyFlag set and the code view locked until it
  // ends itself.
  if (st.AutoProgramming) return;
  ctx.link.ShowPortLostLast();
  st.BusyFlag = false;
  UpdateCursor(ctx);
  LockCodeView(ctx, false);
}

}  // namespace kvl
