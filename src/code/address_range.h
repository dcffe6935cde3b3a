#pragma once
// Reading the operator's address range from the window, its format rule, and the buffer
// checksum.
#include <cstdint>
#include <vector>

#include "station/controls.h"
#include "station/station.h"

namespace kvl {

// Reads the start (129) and end (131) boxes into station.Range: last five hex digits, low
// 16 bits; an empty box becomes "00000"; an end at or below the start is set to the start
// and written back. Returns 0, or -1 when a box holds a non-hex character (values read so
// far are kept).
int ReadAddressEdits(Station& station, Controls& controls);

// True when the range fits the address unit of the data format (2 bytes for Calm).
bool CheckAddressFormat(std::uint8_t dataFormat, const AddressRange& range);

// The 16-bit byte sum of buffer[start..end]; 0 when start > end.
std::uint16_t BufferChecksum(const std::vector<std::uint8_t>& buffer, std::uint32_t start,
                             std::uint32_t end);

}  // namespace kvl
