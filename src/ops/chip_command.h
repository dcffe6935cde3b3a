#pragma once
// The single-step chip commands: MTP erase (7), SMART (10 in the normal auto-programming
// sequence, 43 in the debug one), read protection (11), LDC protection (12) and hardware
// write protection (13). One exchange, driven by a table of texts.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kEraseCode = 7;
inline constexpr std::uint8_t kSmartCode = 10;
inline constexpr std::uint8_t kReadProtectCode = 11;
inline constexpr std::uint8_t kLdcProtectCode = 12;
inline constexpr std::uint8_t kHardwareProtectCode = 13;
inline constexpr std::uint8_t kDebugSmartCode = 43;

// Sends the command whose code is in the command block and reports the writer's verdict:
// "OK" the command's success text, "NO" its failure text, "EV" the voltage fault, anything
// else or nothing "操作失败". Every failure sets LinkFailed. Codes outside the table do
// nothing.
void ChipCommand(Context& ctx);

}  // namespace kvl
