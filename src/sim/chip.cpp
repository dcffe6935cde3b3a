#include "sim/writer_state.h"

#include <algorithm>

namespace kvl {

std::uint8_t Chip::Read(std::uint32_t address) const {
  if (address >= cells.size()) return 0xFF;
  return readProtected ? 0x00 : cells[address];
}

bool Chip::Program(std::uint32_t address, std::uint8_t value) {
  if (address >= cells.size() || writeProtected) return false;
  std::uint8_t& cell = cells[address];
  // An OTP cell can only lose bits: the result is what the fuse array can still become.
  cell = kind == ChipKind::kOtp ? static_cast<std::uint8_t>(cell & value) : value;
  return cell == value;
}

void Chip::Erase() {
  std::fill(cells.begin(), cells.end(), std::uint8_t{0xFF});
  readProtected = false;
  ldcProtected = false;
  smartEnabled = false;
}

}  // namespace kvl
