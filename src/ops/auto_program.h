#pragma once
// Auto-programming (code 8): the sequence of chip steps chosen by the option bits, each run
// as a nested operation, then the counts, the next ID code and the buzzer.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kAutoProgramCode = 8;

// The normal sequence programs from the writer's memory and verifies on the writer; in
// debug mode the code is streamed from the PC (40), verified by checksum (4) and SMART is
// code 43. A step's failure ends the sequence, except LDC and hardware write protection,
// whose failures are forgiven. A failed sequence is counted only while the link stayed
// healthy (FailureCountArmed) and counting is not paused.
void AutoProgram(Context& ctx);

}  // namespace kvl
