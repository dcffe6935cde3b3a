/*
 * Holds the out-of-line accessors of the command block. The signature is stamped and checked at
 * offset 0, a 16-bit value is packed at offset 30, the 8-byte secret at 32, and a big-endian
 * 24-bit number can sit at any offset.
 */
#include "station/command_block.h"

namespace kvl {

void CommandBlock::WriteSignature() {
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    bytes_[kSignatureAt + i] = static_cast<std::uint8_t>(kSignature[i]);
  }
}

bool CommandBlock::HasSignature() const {
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    if (bytes_[kSignatureAt + i] != static_cast<std::uint8_t>(kSignature[i])) return false;
  }
  return true;
}

std::uint16_t CommandBlock::Value16() const {
  // High byte first: bytes 0x12, 0x34 give 0x1234.
  return static_cast<std::uint16_t>((bytes_[kValue16At] << 8) | bytes_[kValue16At + 1]);
}

void CommandBlock::SetValue16(std::uint16_t v) {
  bytes_[kValue16At] = static_cast<std::uint8_t>(v >> 8);
  bytes_[kValue16At + 1] = static_cast<std::uint8_t>(v);
}

std::array<std::uint8_t, 8> CommandBlock::Secret() const {
  std::array<std::uint8_t, 8> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = bytes_[kSecretAt + i];
  return out;
}

void CommandBlock::SetSecret(const std::array<std::uint8_t, 8>& secret) {
  for (std::size_t i = 0; i < secret.size(); ++i) bytes_[kSecretAt + i] = secret[i];
}

std::uint32_t CommandBlock::Read24(std::size_t at) const {
  // Bytes 00 FC 00 give 0x00FC00; there is no bounds check, so at + 2 must stay below 40.
  return (std::uint32_t{bytes_[at]} << 16) | (std::uint32_t{bytes_[at + 1]} << 8) | bytes_[at + 2];
}

void CommandBlock::Write24(std::size_t at, std::uint32_t value) {
  // Bits above 24 are dropped: 0x1234567 is stored as 23 45 67.
  bytes_[at] = static_cast<std::uint8_t>(value >> 16);
  bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
  bytes_[at + 2] = static_cast<std::uint8_t>(value);
}

}  // namespace kvl
