#pragma once
// Storing the ID code auto-increment settings in the writer (button "设   置", operation
// 31), for offline programming. Needs the operation password.
#include <cstdint>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kStoreIdSettingsCode = 31;

// The password, the validation, then the settings with code 31; the writer answers once on
// receiving them and once when they are stored. With the "使能ID码写入功能" box clear
// nothing is validated and the settings the PC holds go with bit 4 clear, which switches ID
// code writing off in the writer.
void StoreIdSettings(Context& ctx);

}  // namespace kvl
