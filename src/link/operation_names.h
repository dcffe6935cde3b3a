#pragma once
// Short names of the operation codes as the writer receives them, for the trace.
#include <cstdint>

namespace kvl {

// "unknown" for a code without a name.
const char* OperationName(std::uint8_t code);

}  // namespace kvl
