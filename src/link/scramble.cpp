/*
 * Adds or subtracts a key byte by byte, modulo 256, over a whole command block; SubtractKey with
 * the same key undoes AddKey.
 */
#include "link/scramble.h"

namespace kvl {

WireBlock AddKey(const WireBlock& block, std::string_view key) {
  WireBlock out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(block[i] + static_cast<std::uint8_t>(key[i]));
  }
  return out;
}

WireBlock SubtractKey(const WireBlock& wire, std::string_view key) {
  WireBlock out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(wire[i] - static_cast<std::uint8_t>(key[i]));
  }
  return out;
}

}  // namespace kvl
