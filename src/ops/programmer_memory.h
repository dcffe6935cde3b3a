#pragma once
// Initialising the writer's programmer memory (code 20), the step that download, chip copy
// and master chip making share; the master chip's preparation (code 23) answers the same
// way.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kInitProgrammerMemoryCode = 20;
inline constexpr std::uint8_t kPrepareMasterMemoryCode = 23;

// Links up with code (the block's other fields as the caller left them), shows the
// initialisation text and waits for the writer's verdict (5 bytes, up to 1500 attempts).
// True when the writer answered "OK". A failed link-up returns false with its own text; any
// other answer sets LinkFailed and shows failureText, or, when failureText is null, is not
// judged (true). Once the writer has taken code 20, CodeDownloaded is cleared.
bool InitProgrammerMemory(Context& ctx, const char* failureText,
                          std::uint8_t code = kInitProgrammerMemoryCode);

}  // namespace kvl
