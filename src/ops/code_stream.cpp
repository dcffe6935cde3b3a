/*
 * Reads the writer's product code, XORs the code buffer with it into the transmit image, and
 * streams that image to the writer in fixed-size writes. SendStream checks for an abort before
 * each write and shows progress about every 128 bytes. It stops at the first short write.
 */
#include "ops/code_stream.h"

#include <algorithm>
#include <array>

#include "ops/ops_texts.h"
#include "ops/transfer_progress.h"

namespace kvl {
namespace {

// With 3-byte writes the text refreshes after 43 writes (129 bytes); with 8-byte writes it
// refreshes after 16 writes (128 bytes).
constexpr std::size_t kProgressEvery = 128;

}  // namespace

void ReadProductCode(Context& ctx) {
  ctx.station.Block.SetOperation(kReadProductCode);
  if (!ctx.link.LinkUp()) return;
  std::array<std::uint8_t, 16> reply{};
  ctx.link.ReadReply(reply.data(), reply.size(), 8, 20);
  // Only the first ProductCode.size() bytes of the zero-filled reply are kept, so a missing answer
  // leaves zeros.
  std::copy_n(reply.begin(), ctx.station.ProductCode.size(), ctx.station.ProductCode.begin());
}

void ScrambleIntoTransmitImage(Station& station, std::uint32_t start, std::uint32_t end) {
  const auto& key = station.ProductCode;
  // Addresses past the image are skipped even when end lies beyond it.
  for (std::uint32_t a = start; a <= end && a < kImageSize; ++a) {
    // The key index runs from start, not from 0: with an 8-byte key, address start+9 uses key[1].
    station.TransmitImage[a] = station.CodeBuffer[a] ^ key[(a - start) % key.size()];
  }
}

StreamResult SendStream(Context& ctx, std::uint32_t start, std::uint32_t end,
                        const StreamStyle& style) {
  Station& st = ctx.station;
  TransferProgress progress(ctx.op, style.stage, start, end);
  std::size_t sinceText = 0;
  // The last write takes bytes past the end; the image ends there too.
  const std::uint64_t last = std::min<std::uint64_t>(end, kImageSize - style.unit);
  for (std::uint64_t a = start; a <= last; a += style.unit) {
    const auto address = static_cast<std::uint32_t>(a);
    // The abort check comes before the progress text and the write, so no further bytes go out
    // once it is set.
    if (style.abortable && st.AbortRequested) {
      ctx.op.SetStatusText(text::kDownloadAborted);
      return StreamResult::kAborted;
    }
    if (sinceText >= kProgressEvery) {
      ctx.op.SetStatusText(style.progressText(address));
      progress.Done(address - start);
      sinceText = 0;
    }
    if (ctx.link.WriteBlock(&st.TransmitImage[address], style.unit) != style.unit) {
      st.LinkFailed = true;
      return StreamResult::kPortFailed;
    }
    sinceText += style.unit;
  }
  // Progress is completed to its total, even though the last write may have run past end.
  progress.Done(progress.Total());
  return StreamResult::kSent;
}

}  // namespace kvl
