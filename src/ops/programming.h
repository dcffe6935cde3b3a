#pragma once
// The two programming steps: from the writer's programmer memory (code 18 for the chip in
// the socket, 21 for the master chip) and with code streamed from the PC (code 40, the
// debug sequence).
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kProgramFromMemoryCode = 18;
inline constexpr std::uint8_t kProgramMasterChipCode = 21;
inline constexpr std::uint8_t kProgramDirectCode = 40;

// The writer programs the chip (or master chip) over the range from its memory, reporting
// its progress; its final "OK" means the chip holds the range.
void ProgramFromMemory(Context& ctx, std::uint8_t code);

// The PC streams the range, scrambled with the product code, in 8-byte writes while the
// writer programs it; the writer's final "OK" confirms what arrived.
void ProgramDirect(Context& ctx);

}  // namespace kvl
