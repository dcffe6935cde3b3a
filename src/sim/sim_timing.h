#pragma once
// Timing of the virtual writer's realistic profile. The instant profile ignores all of it.
// Every working time stays well inside the PC's attempt windows: a progress report every
// step of at most ~200 ms (the PC waits about 360 ms), storage initialisation in seconds.
#include <chrono>
#include <cstdint>

namespace kvl {

// One byte on the line: 11 bits (start, 8 data, parity, stop) at 38400 baud.
inline constexpr std::chrono::microseconds kLineByteTime{286};
// How long the busy-line fault holds DSR on: longer than the PC's 1000 polls.
inline constexpr std::chrono::microseconds kDsrBusyTime{2'000'000};

// Each EEPROM stage after the first of the initialisation (the PC waits about 1.8 s).
inline constexpr std::chrono::microseconds kEepromStageTime{200'000};

// Addresses between two progress reports.
inline constexpr std::uint32_t kProgressStep = 0x400;
inline constexpr std::uint32_t kCopyProgressStep = 0x1000;

}  // namespace kvl
