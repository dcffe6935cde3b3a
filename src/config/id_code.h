#pragma once
// The ID code auto-increment: validating the settings of the "ID码自动增量" group, and
// writing the current ID code into the chip (operation 39, a step of auto-programming).
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kWriteIdCodeCode = 39;

// Upper limits of the three settings.
inline constexpr std::uint32_t kMaxIdRomAddress = 0xFFFC;
inline constexpr std::uint32_t kMaxIdStartValue = 0xFFFFFF;
inline constexpr std::uint32_t kMaxIdStep = 99;

// With the "使能ID码写入功能" box clear: clears bit 4 of block byte 10 and returns true;
// nothing is read and LinkFailed is not touched. With it ticked: sets bit 4 and reads the
// ROM address (first 5 characters, hex), the start value (first 8, decimal) and the step
// (first 2, decimal). The first value out of range (or not a number) shows its message box
// and sets LinkFailed, and the result is false; the station keeps its previous settings,
// so an invalid entry never reaches the writer. Valid values become the station's
// settings and LinkFailed is cleared.
bool ValidateIdSettings(Context& ctx);

// The station's ROM address, start value and step into block bytes 17-23.
void PutIdSettings(Station& station);

// Operation 39: validation, then the settings with code 39; the writer's first reply ("EV"
// is a voltage fault) and its verdict, "OK" when the chip took the ID code.
void WriteIdCode(Context& ctx);

}  // namespace kvl
