#include "config/programmer_storage.h"

#include <array>

#include "code/address_range.h"
#include "config/programmer_storage_texts.h"
#include "link/reply_token.h"

namespace kvl {

void InitProgrammerStorage(Context& ctx) {
  Station& st = ctx.station;
  CommandBlock& block = st.Block;
  block.Fill(0);
  st.MemoryRewritten = false;
  ctx.RefreshCommandBlock();
  // The sum runs from address 0, whatever the start address was.
  const std::uint16_t sum = BufferChecksum(st.CodeBuffer, 0, st.Range.end);
  st.Range.start = 0;
  block.SetStart(0);
  block.SetValue16(sum);
  block.SetEnd(0);
  block.SetOperation(kInitProgrammerStorageCode);
  if (!ctx.link.LinkUp()) return;
  // The writer erases its storage: the code it held is gone.
  st.CodeDownloaded = false;
  ctx.op.SetStatusText(text::kInitialisingStorage);
  std::array<std::uint8_t, 8> reply{};
  ctx.link.ReadReply(reply.data(), reply.size(), 2, 600);
  if (ReplyIs(reply.data(), "OK")) {
    st.LinkFailed = false;
    ctx.op.SetStatusText(text::kStorageInitialised);
  } else {
    st.LinkFailed = true;
    ctx.op.SetStatusText(text::kStorageInitFailed);
  }
}

}  // namespace kvl
