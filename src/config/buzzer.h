#pragma once
// The writer's buzzer alarm (check box "蜂鸣器开/关", operation 34). Switching it off asks
// first; no password.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kBuzzerCode = 34;

// Sends the check box's new state. Switching off answered No sends nothing; the box and
// the block's buzzer bit stay off on the PC.
void SwitchBuzzer(Context& ctx);

}  // namespace kvl
