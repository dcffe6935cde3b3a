#pragma once
// Reading the chip (code 16) or the master chip (code 22) back to the PC over the address
// range, in blocks of at most 256 bytes: the loop that verify in debug mode and the PC-side
// chip copy share.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kReadChipCode = 16;
inline constexpr std::uint8_t kReadMasterChipCode = 22;

struct ChipBlocksOutcome {
  bool complete = true;        // every block was read and accepted
  std::uint32_t failedAt = 0;  // otherwise: the failing block's start, or what visit named
};

// Called with each block read: its first address, its bytes and their count. Returns the
// address of a fault it found in the block (the reading stops there), or nothing.
using ChipBlockVisitor =
    std::function<std::optional<std::uint32_t>(std::uint32_t, const std::uint8_t*, std::size_t)>;

// Clears the whole command block and refreshes it from the controls, clears LinkFailed,
// shows workingText and pauses 200 ms; then for each block shows blockText(its start),
// reads it with ReadRange and hands it to visit. A block read that fails ends the loop with
// LinkFailed set. stage names the structured progress.
ChipBlocksOutcome ReadChipInBlocks(Context& ctx, std::uint8_t readCode,
                                   const std::string& workingText,
                                   const std::function<std::string(std::uint32_t)>& blockText,
                                   const char* stage, const ChipBlockVisitor& visit);

}  // namespace kvl
