#pragma once
// Locked code files (".kvl"): a code image scrambled in 8-byte chunks with the operation
// password, behind the marker "THISFILEISLOCKED" and a header holding the image's checksum
// W and end address E (big-endian).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code/password_check.h"
#include "link/context.h"

namespace kvl {

inline constexpr std::string_view kLockedMarker = "THISFILEISLOCKED";
inline constexpr std::size_t kLockedHeaderSize = 4;

using LockKey = std::array<std::uint8_t, 8>;  // the password, zero-padded to 8 bytes

// Scrambles (Lock) or unscrambles (Unlock) data in place. Byte i uses key[i % 8], the key's
// byte sum and the two bytes of checksum.
void LockImage(std::uint8_t* data, std::size_t n, const LockKey& key, std::uint16_t checksum);
void UnlockImage(std::uint8_t* data, std::size_t n, const LockKey& key, std::uint16_t checksum);

// Where operation 44 writes the locked copy of source: directory + "/" + the source's file
// name with its last three characters replaced by "kvl".
std::string LockedFilePath(const std::string& source, const std::string& directory);

// The ".kvl" branch of the loader: asks for the password, reads path and unlocks its image
// over image (a copy of the code buffer, so the bytes past the image keep their values).
// Returns the image length, or nothing after showing the failure with LinkFailed set.
std::optional<std::uint32_t> ReadLockedFile(Context& ctx, const std::string& path,
                                            const PasswordCheck& checkPassword,
                                            std::vector<std::uint8_t>& image);

// Operation 44: asks for the password and a source file, loads it, and writes its locked
// copy into the user's home directory ($HOME), reporting the full path.
void LockedFileOperation(Context& ctx, const PasswordCheck& checkPassword);

}  // namespace kvl
