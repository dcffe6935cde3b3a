#pragma once
// The two additive keys of the command block: the PC adds the send key on the way out, the
// writer adds the echo key to the block it echoes. Only the first 40 characters take part.
#include <array>
#include <cstdint>
#include <string_view>

#include "station/command_block.h"

namespace kvl {

inline constexpr std::string_view ScrambleKeySend = "QPWOEIRUTYALSKD5038172946102837ZMXNCBVLKJ7";
inline constexpr std::string_view ScrambleKeyEcho = "84610273950146283907162845730192HGFDSAPOI4";

using WireBlock = std::array<std::uint8_t, CommandBlock::kSize>;

// byte i + key byte i, modulo 256. Both take keys of at least 40 characters.
WireBlock AddKey(const WireBlock& block, std::string_view key);
// byte i - key byte i, modulo 256.
WireBlock SubtractKey(const WireBlock& wire, std::string_view key);

}  // namespace kvl
