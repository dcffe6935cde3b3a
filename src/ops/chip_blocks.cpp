/*
 * Reads the address range back in blocks of at most 256 bytes into one reused 512-byte buffer, and
 * hands each block to the caller's visitor, which decides whether reading goes on. Each block's
 * start becomes the status text, and its end becomes the progress mark.
 */
#include "ops/chip_blocks.h"

#include <algorithm>
#include <array>

#include "ops/transfer_progress.h"

namespace kvl {
namespace {

constexpr std::uint32_t kBlockSize = 256;
constexpr std::size_t kReceiveBufferSize = 512;

}  // namespace

ChipBlocksOutcome ReadChipInBlocks(Context& ctx, std::uint8_t readCode,
                                   const std::string& workingText,
                                   const std::function<std::string(std::uint32_t)>& blockText,
                                   const char* stage, const ChipBlockVisitor& visit) {
  Station& st = ctx.station;
  st.Block.Fill(0);
  ctx.RefreshCommandBlock();
  st.LinkFailed = false;
  ctx.op.SetStatusText(workingText);
  ctx.link.Pause(200);

  const AddressRange range = st.Range;
  TransferProgress progress(ctx.op, stage, range.start, range.end);
  std::array<std::uint8_t, kReceiveBufferSize> data{};
  // The counter is 64-bit so that a range ending at 0xFFFFFFFF still ends: end + 1 does not wrap
  // to 0.
  for (std::uint64_t a = range.start; a <= range.end;) {
    const auto start = static_cast<std::uint32_t>(a);
    ctx.op.SetStatusText(blockText(start));
    // For example, the range 0x000–0x150 is read as 0x000–0x0FF and then 0x100–0x150, which is 81
    // bytes.
    const std::uint32_t end = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(a + kBlockSize - 1, range.end));
    ctx.link.ReadRange(readCode, data.data(), data.size(), start, end);
    // A failed read names the block's start, not an address inside the block.
    if (st.LinkFailed) return {false, start};
    if (std::optional<std::uint32_t> fault = visit(start, data.data(), end - start + 1)) {
      return {false, *fault};
    }
    progress.Reached(end);
    a = std::uint64_t{end} + 1;
  }
  return {};
}

}  // namespace kvl
