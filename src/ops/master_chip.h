#pragma once
// Operation 24: making the master chip from which the writer programs chips on its own.
// The window's offline settings go to the writer as the master chip's configuration (38)
// once the operator has confirmed them in CMchipSet and given the password; then the
// writer's memory is prepared (23), the master chip programmed from it (21) and verified
// (25), and the memory cleared (20).
//
// It sits with the chip operations rather than with the other offline settings because it
// programs and verifies through them.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kMakeMasterChipCode = 24;
inline constexpr std::uint8_t kWriteMasterConfigCode = 38;

// The master chip's configuration in the block, built on bytes 1-39 of spaces: the
// window's options (through the refresh), the range, the ID code settings and, while the
// counter maximum is switched on, the maximum and the current success count; the
// counting-paused bit the PC holds is kept. Returns what the confirmation shows.
Operator::MasterChipSettings BuildMasterChipBlock(Context& ctx);

void MakeMasterChip(Context& ctx);

}  // namespace kvl
