#pragma once
// Initialising (fully erasing) the writer's programmer storage: operation 41, from the F7
// hot key after its question, and the last step of the EEPROM initialisation.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kInitProgrammerStorageCode = 41;

// Clears the command block and refreshes it from the controls, sends code 41 with start 0,
// end field 0 and the code buffer's sum from address 0 to the end address, and waits (600
// attempts) for the writer's "OK". The shared start address becomes 0 and MemoryRewritten
// is cleared; once the writer has taken the command nothing counts as downloaded.
void InitProgrammerStorage(Context& ctx);

}  // namespace kvl
