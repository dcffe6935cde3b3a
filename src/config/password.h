#pragma once
// The writer's operation password: the check (operation 29) that guards the operations
// which change the writer's settings, read code out of it or work with locked files, and
// the change (operation 28).
#include <array>
#include <cstdint>
#include <string>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kCheckPasswordCode = 29;
inline constexpr std::uint8_t kChangePasswordCode = 28;

// A password as it goes to the writer: the typed (UTF-8) text in GBK, cut to 8 bytes
// before a character that would not fit, zero-padded. ASCII stays as it is.
std::array<std::uint8_t, 8> PasswordBytes(const std::string& password);

// Asks for the password (AskPassword) and has the writer check it. True when the writer
// answered "OK"; the password is then in station.PasswordBuffer. A cancelled dialog
// returns false silently; a refusal sets LinkFailed and shows the refusal text.
bool CheckPassword(Context& ctx);

// Operation 28: the check, then the new password (AskNewPassword), sent to the writer.
// After "OK" the writer's memory no longer counts as loaded: CodeDownloaded and
// MemoryRewritten are cleared.
void ChangePassword(Context& ctx);

}  // namespace kvl
