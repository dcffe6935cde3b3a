#include "code/hex_records.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace kvl {
namespace {

// A line longer than this is read as several lines.
constexpr std::size_t kMaxLineChars = 1023;
// The shortest record text: ':', count, address, type, checksum and a line end or not.
constexpr std::size_t kShortestRecord = 11;

// Value of each character of a record: 0 to 15 for the hexadecimal digits, 0 for the four
// control characters the hexadecimal set also admits (BEL, LF, CR, TAB), -1 for every
// character outside the set.
constexpr std::array<std::int8_t, 256> kDigitValue = [] {
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::int8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::int8_t>(c - 'a' + 10);
  for (char c : {'\a', '\n', '\r', '\t'}) table[static_cast<unsigned char>(c)] = 0;
  return table;
}();

int DigitAt(const char* text, std::size_t size, std::size_t i) {
  return i < size ? kDigitValue[static_cast<unsigned char>(text[i])] : 0;
}

}  // namespace

HexReadResult ReadHexRecords(std::string_view text, std::uint8_t* image, std::size_t imageSize) {
  HexReadResult result;
  std::uint32_t segmentBase = 0;
  std::uint64_t linearBase = 0;
  std::uint32_t endMark = 0;
  std::size_t lineNumber = 0;
  LoadNotes& notes = result.notes;
  auto skip = [&](const char* why) {
    ++notes.skippedLines;
    notes.Note(lineNumber, why);
  };
  // Bytes 0 .. 4+N of one record; N is at most 255.
  std::array<std::uint8_t, 5 + 255> bytes{};

  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    // One line: its content, and whether a line end (LF, or CR LF read as one LF) follows.
    const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* contentEnd = end;
    bool lineEnd = false;
    const char* next = end;
    if (newline != nullptr) {
      contentEnd = (newline > p && newline[-1] == '\r') ? newline - 1 : newline;
      lineEnd = true;
      next = newline + 1;
    }
    if (static_cast<std::size_t>(contentEnd - p) + (lineEnd ? 1 : 0) > kMaxLineChars) {
      contentEnd = p + kMaxLineChars;
      lineEnd = false;
      next = contentEnd;
    }
    const char* lineStart = p;
    p = next;
    if (lineStart == text.data() || lineStart[-1] == '\n') ++lineNumber;
    // Padding after the last record of a file (NUL, Ctrl-Z) belongs to no record.
    while (contentEnd > lineStart && (contentEnd[-1] == '\0' || contentEnd[-1] == '\x1A')) --contentEnd;

    const char* colon = static_cast<const char*>(
        memrchr(lineStart, ':', static_cast<std::size_t>(contentEnd - lineStart)));
    if (colon == nullptr) {
      const bool blank = std::all_of(lineStart, contentEnd, [](char c) {
        return c == ' ' || c == '\t' || c == '\r';
      });
      if (!blank) skip("no record mark ':'");
      continue;
    }
    const char* record = colon + 1;
    const std::size_t chars = static_cast<std::size_t>(contentEnd - record);
    // The three reasons to skip a line (a character outside the set, shorter than 11,
    // shorter than its count needs) are all silent, so they may be tested in any order.
    // The record text's length counts the ':' and the line end.
    const std::size_t length = 1 + chars + (lineEnd ? 1 : 0);
    if (length < kShortestRecord) {
      skip("too short for a record");
      continue;
    }
    const std::size_t count = static_cast<std::size_t>(
        (DigitAt(record, chars, 0) & 0xF) * 16 + (DigitAt(record, chars, 1) & 0xF));
    if (length < 2 * count + kShortestRecord) {
      skip("shorter than its byte count");
      continue;
    }

    // A character outside the set has the sign bit set in the table: OR-ing every value
    // tells whether one was seen.
    std::int8_t seen = 0;
    unsigned sum = 0;
    const std::size_t pairs = 5 + count;
    if (chars >= 2 * pairs) {
      for (std::size_t i = 0; i < pairs; ++i) {
        const std::int8_t high = kDigitValue[static_cast<unsigned char>(record[2 * i])];
        const std::int8_t low = kDigitValue[static_cast<unsigned char>(record[2 * i + 1])];
        seen = static_cast<std::int8_t>(seen | high | low);
        bytes[i] = static_cast<std::uint8_t>((high << 4) | (low & 0xF));
        sum += bytes[i];
      }
      for (std::size_t i = 2 * pairs; i < chars; ++i)
        seen = static_cast<std::int8_t>(seen | kDigitValue[static_cast<unsigned char>(record[i])]);
      if (seen < 0) {
        skip("character outside the hexadecimal set");
        continue;
      }
    } else {
      for (std::size_t i = 0; i < chars; ++i)
        seen = static_cast<std::int8_t>(seen | kDigitValue[static_cast<unsigned char>(record[i])]);
      if (seen < 0) {
        skip("character outside the hexadecimal set");
        continue;
      }
      // The last pair reaches into the line end, which counts as 0.
      for (std::size_t i = 0; i < pairs; ++i) {
        bytes[i] = static_cast<std::uint8_t>(DigitAt(record, chars, 2 * i) * 16 +
                                             DigitAt(record, chars, 2 * i + 1));
        sum += bytes[i];
      }
    }
    if ((sum & 0xFF) != 0) {
      result.status = HexReadStatus::kChecksumError;
      result.length = endMark;
      return result;
    }

    const std::uint8_t type = bytes[3];
    if (type == 0x02) {
      // The count is not checked: byte 5 may lie past the record's checksum.
      const unsigned byte5 = static_cast<unsigned>(DigitAt(record, chars, 10) * 16 + DigitAt(record, chars, 11));
      segmentBase = ((std::uint32_t{bytes[4]} << 8) + byte5) * 16;
      continue;
    }
    if (type == 0x04) {
      // Read as type 02 is: the second byte is taken where it would be.
      const unsigned byte5 = static_cast<unsigned>(DigitAt(record, chars, 10) * 16 + DigitAt(record, chars, 11));
      linearBase = ((std::uint64_t{bytes[4]} << 8) + byte5) << 16;
      continue;
    }
    if (type != 0x00 && type != 0x20) {
      if (type != 0x01 && type != 0x03 && type != 0x05) {
        ++notes.ignoredRecords;
        char what[40];
        std::snprintf(what, sizeof what, "record type %02X ignored", type);
        notes.Note(lineNumber, what);
      }
      continue;
    }

    const std::uint64_t wide = linearBase + segmentBase + ((std::uint32_t{bytes[1]} << 8) | bytes[2]);
    if (wide + count > imageSize) {
      result.status = HexReadStatus::kOutOfRange;
      result.length = endMark;
      return result;
    }
    const auto address = static_cast<std::uint32_t>(wide);
    if (count > 0) std::memcpy(image + address, bytes.data() + 4, count);
    if (address >= endMark) endMark = address + static_cast<std::uint32_t>(count);
  }
  result.length = endMark;
  return result;
}

void AppendHexRecords(std::string& out, std::uint32_t address, const std::uint8_t* data,
                      std::size_t n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  while (n > 0) {
    const std::size_t count = std::min<std::size_t>(16 - address % 16, n);
    char line[1 + 2 + 4 + 2 + 32 + 2 + 2];
    std::size_t at = 0;
    unsigned sum = 0;
    auto put = [&](unsigned byte) {
      line[at++] = kDigits[(byte >> 4) & 0xF];
      line[at++] = kDigits[byte & 0xF];
      sum += byte;
    };
    line[at++] = ':';
    put(static_cast<unsigned>(count));
    put((address >> 8) & 0xFF);
    put(address & 0xFF);
    put(0x00);
    for (std::size_t i = 0; i < count; ++i) put(data[i]);
    const unsigned checksum = (0x100 - (sum & 0xFF)) & 0xFF;
    put(checksum);
    line[at++] = '\r';
    line[at++] = '\n';
    out.append(line, at);
    address += static_cast<std::uint32_t>(count);
    data += count;
    n -= count;
  }
}

}  // namespace kvl
