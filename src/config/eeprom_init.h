#pragma once
// Operation 30: the writer's whole EEPROM configuration back to factory defaults, carrying
// the product code, in seven acknowledged stages; then the writer's programmer storage is
// initialised (operation 41, run nested on the same worker).
#include <array>
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kEepromInitCode = 30;

// The factory block: signature, operation 30, serial MTP, options 0x39 (verify, read and
// hardware write protection, SMART), flags 0x08 (buzzer on), counter 0 of maximum 10000,
// ID code at 0xFC00 from 0 in steps of 1, value 0xAA00, and the product code as its secret.
CommandBlock FactoryBlock(const std::array<std::uint8_t, 8>& productCode);

// Runs the operation whose code is in the block, nested on the calling worker (the
// worker's RunOperation, which lives in a higher layer).
using NestedRun = void (*)(Context&);

// Sends the factory block with station.ProductCode and waits for each stage's "OK" (the
// first up to 500 attempts, the others 100). After the seventh it runs operation 41
// through runNested and ends with "初始化EEROM完成!!!" whatever that reported. The
// writer's memory is erased and the download key changed, so the code counts as not
// downloaded afterwards.
void InitialiseEeprom(Context& ctx, NestedRun runNested);

}  // namespace kvl
