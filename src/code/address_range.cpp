/*
 * Turns the start and end address boxes into station.Range, checks a range against the data
 * format's address unit, and sums buffer bytes for the checksum box. ReadAddressEdits reads the
 * start box before the end box, so a bad end box still leaves the new start in the range.
 */
#include "code/address_range.h"

#include <string>

#include "code/hex_text.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// One box: its last five digits as a 16-bit value, or -1 when they are not hexadecimal.
std::int64_t ReadAddressBox(Controls& controls, int id) {
  std::string text = controls.Text(id).substr(0, 127);
  if (text.empty()) {
    text = "00000";
    controls.SetText(id, text);
  }
  std::string last;
  if (!TakeLastDigits(text, 5, last) || !AllCharsIn(kHexCharacters, last)) return -1;
  std::int64_t value = ParseDigits(last, 16);
  // BEL, LF, CR and TAB pass the set but are no digits.
  if (value < 0) return -1;
  // Only the low 16 bits are kept: last digits 1ABCD give 0xABCD.
  return value & 0xFFFF;
}

}  // namespace

int ReadAddressEdits(Station& station, Controls& controls) {
  std::int64_t start = ReadAddressBox(controls, id::kStartAddress);
  if (start < 0) return -1;
  station.Range.start = static_cast<std::uint32_t>(start);
  std::int64_t end = ReadAddressBox(controls, id::kEndAddress);
  if (end < 0) return -1;
  station.Range.end = static_cast<std::uint32_t>(end);
  // An equal or reversed range collapses to the single byte at the start address.
  if (station.Range.start >= station.Range.end) {
    station.Range.end = station.Range.start;
    controls.SetText(id::kEndAddress, FormatHex(station.Range.end, 5));
  }
  return 0;
}

bool CheckAddressFormat(std::uint8_t dataFormat, const AddressRange& range) {
  const std::uint32_t unit = dataFormat == kFormatCalm ? 2 : 1;
  // For Calm the start must be even and the end odd, so the range covers whole 2-byte units:
  // 0..0x1FF passes and 1..0x1FF fails.
  return range.start % unit == 0 && (range.end + 1) % unit == 0;
}

std::uint16_t BufferChecksum(const std::vector<std::uint8_t>& buffer, std::uint32_t start,
                             std::uint32_t end) {
  if (start > end) return 0;
  std::uint32_t sum = 0;
  // Addresses past the buffer's end are left out of the sum, and the sum wraps to 16 bits.
  for (std::uint32_t a = start; a <= end && a < buffer.size(); ++a) sum += buffer[a];
  return static_cast<std::uint16_t>(sum);
}

}  // namespace kvl
