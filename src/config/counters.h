#pragma once
// The burn counters of the "编程计数" group: clearing (35), pausing or resuming the count
// (36) and setting the counts and their maximum with the counter dialog (32). Each first
// changes the PC's counts, then offers to write the change into the writer's offline
// settings, which needs the operation password.
#include <cstdint>
#include <optional>
#include <string_view>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kSetCounterCode = 32;
inline constexpr std::uint8_t kClearCounterCode = 35;
inline constexpr std::uint8_t kPauseCountingCode = 36;

// The counter dialog's entry rule: the text right-aligned to 5 characters (zero-padded on
// the left, or cut to its last 5) read as decimal, so 0 .. 99999 and "" is 0. Empty when
// those 5 characters are not all digits.
std::optional<std::uint32_t> FiveDigitCount(std::string_view text);

// The pause button's caption and the two count fields for counting paused or running.
void ShowCountingState(Controls& controls, bool paused);

// Operation 35 ("清零").
void ClearCounter(Context& ctx);
// Operation 36 ("暂停计数" / "开始计数").
void PauseCounting(Context& ctx);
// Operation 32 ("设置计数器").
void SetCounters(Context& ctx);

}  // namespace kvl
