#pragma once
// The writer lock (check box "烧写器锁定", operation 33): a locked writer refuses work
// until it is unlocked. Changing it needs the operation password.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kWriterLockCode = 33;

// Sends the check box's new state (the click has already toggled it). When the password
// is not given or the writer does not take the change, the box returns to the state it
// had before the click, so that it keeps showing the writer's state.
void SetWriterLock(Context& ctx);

}  // namespace kvl
