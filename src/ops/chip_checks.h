#pragma once
// The operations that examine memory over the address range without changing it: the
// programmer memory checksum (5), the chip checksum (4), the blank check (6), verify on the
// writer (9; 25 for the master chip) and verify on the PC (9 in debug mode).
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kChipChecksumCode = 4;
inline constexpr std::uint8_t kProgrammerChecksumCode = 5;
inline constexpr std::uint8_t kBlankCheckCode = 6;
inline constexpr std::uint8_t kVerifyChipCode = 9;
inline constexpr std::uint8_t kVerifyMasterChipCode = 25;

// The writer's checksum of its programmer memory, compared with the code buffer's. A match
// shows the sum in the checksum box and makes the range the checked range; a difference
// opens the warning box. In debug mode nothing is sent and the buffer's own sum is shown.
void ProgrammerChecksum(Context& ctx);

// The chip's checksum; while auto-programming it is also compared with the buffer's.
void ChipChecksum(Context& ctx);

// Blank or the first address that is not blank.
void BlankCheck(Context& ctx);

// The writer compares the chip (code 9) or the master chip (code 25) with its programmer
// memory.
void VerifyOnWriter(Context& ctx, std::uint8_t code);

// Debug mode: the PC reads the chip back in blocks and compares it with the code buffer,
// naming the first differing address.
void VerifyOnPc(Context& ctx);

}  // namespace kvl
