#pragma once
// Copying a chip (code 14) or the master chip (code 26) into programmer memory: on the
// writer, or in debug mode by the PC into its code buffer. Both are guarded by the
// operation password (twice for the master chip) and a confirmation, because they replace
// the code the operator downloaded.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kCopyChipCode = 14;
inline constexpr std::uint8_t kCopyMasterChipCode = 26;

// The writer initialises its memory and copies the chip (14) or master chip (26) into it;
// the checksum it reports of the copy goes into the checksum box. MemoryRewritten is set.
void CopyChipToMemory(Context& ctx, std::uint8_t code);

// Debug mode: the PC reads the chip (read code 16) or master chip (22) in blocks into its
// code buffer, which then counts as downloaded over the range.
void CopyChipToBuffer(Context& ctx, std::uint8_t readCode);

}  // namespace kvl
