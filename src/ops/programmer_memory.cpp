#include "ops/programmer_memory.h"

#include <array>

#include "link/reply_token.h"
#include "ops/ops_texts.h"

namespace kvl {

bool InitProgrammerMemory(Context& ctx, const char* failureText, std::uint8_t code) {
  ctx.station.Block.SetOperation(code);
  if (!ctx.link.LinkUp()) return false;
  // The writer has taken the initialisation: whatever it held is no longer the code that
  // was confirmed, so nothing counts as downloaded until a new transfer is confirmed.
  if (code == kInitProgrammerMemoryCode) ctx.station.CodeDownloaded = false;
  ctx.op.SetStatusText(text::kInitialisingMemory);
  std::array<std::uint8_t, 128> reply{};
  ctx.link.ReadReply(reply.data(), reply.size(), 5, 1500);
  if (failureText == nullptr || ReplyIs(reply.data(), "OK")) return true;
  ctx.station.LinkFailed = true;
  ctx.op.SetStatusText(failureText);
  return false;
}

}  // namespace kvl
