#pragma once
// Intel HEX / OBJ record text: reading every record of a file into an image, and writing
// data records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "station/load_notes.h"

namespace kvl {

enum class HexReadStatus {
  kOk,
  kChecksumError,  // a record's bytes do not sum to 0 modulo 256
  kOutOfRange,     // a data record reaches past the end of the image
};

struct HexReadResult {
  HexReadStatus status = HexReadStatus::kOk;
  // The end mark: one past the highest address reached by a data record that started at
  // or above the mark. It is the loaded length.
  std::uint32_t length = 0;
  // Lines skipped and records ignored on the way.
  LoadNotes notes;
};

// Reads the records of text into image (imageSize bytes, already filled by the caller).
// Lines end at LF or CR LF and are cut every 1023 characters; NUL and Ctrl-Z padding at a
// line's end (old DOS tools pad the last record so) is no part of it. On each line the
// record starts at the last ':'; a line without one, with a character after it outside the
// hexadecimal set, or too short for its count is skipped. Types 00 and 20 are data, 02
// sets the segment base, 04 the upper 16 bits of a linear address (added to the segment
// base, so files whose 04 records are all zero read as if they had none); every other
// type is ignored. Skipped lines and ignored records (other than the end and start-address
// records 01, 03 and 05, which carry no code) are counted in notes. Stops at the first
// record with a wrong checksum or one that does not fit the image; the image then holds
// what was stored before it.
HexReadResult ReadHexRecords(std::string_view text, std::uint8_t* image, std::size_t imageSize);

// Appends the type-00 records that carry data[0 .. n) from address on: a record never
// crosses a 16-byte boundary, its address field is the low 16 bits, digits are upper case
// and every line ends with CR LF.
void AppendHexRecords(std::string& out, std::uint32_t address, const std::uint8_t* data,
                      std::size_t n);

}  // namespace kvl
