/*
 * Converts numbers to and from text in bases 2, 10 and 16 for the window's boxes, and trims or
 * checks typed digit strings; each helper works only on its arguments.
 */
#include "code/hex_text.h"

#include <algorithm>

namespace kvl {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every accepted base, so ParseDigits rejects any other character through its d >=
  // base test.
  return 99;
}

}  // namespace

std::int64_t ParseDigits(std::string_view text, int base) {
  if (base != 2 && base != 10 && base != 16) return -1;
  std::int64_t value = 0;
  for (char c : text) {
    int d = DigitValue(c);
    // A digit too large for the base, such as '2' in base 2 or 'A' in base 10, ends the parse with
    // -1.
    if (d >= base) return -1;
    // Saturate rather than overflow: no caller reads numbers this long.
    if (value > (INT64_MAX - d) / base) return -1;
    value = value * base + d;
  }
  return value;
}

bool FormatDigits(int base, std::uint64_t value, std::string& out, std::size_t capacity,
                  unsigned minWidth) {
  out.clear();
  if (base != 2 && base != 10 && base != 16) return false;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.push_back(kDigits[value % static_cast<unsigned>(base)]);
    value /= static_cast<unsigned>(base);
  } while (value != 0);
  // Digits are gathered least significant first, so zeros appended here end up on the left after
  // the reversal below.
  if (minWidth != 255 && digits.size() < minWidth) digits.append(minWidth - digits.size(), '0');
  if (digits.size() > capacity) return false;
  out.assign(digits.rbegin(), digits.rend());
  return true;
}

std::string FormatHex(std::uint64_t value, unsigned minWidth) {
  std::string out;
  FormatDigits(16, value, out, 64, minWidth);
  return out;
}

bool TakeLastDigits(std::string_view text, std::size_t n, std::string& out) {
  out.clear();
  if (text.size() > 40) return false;
  // With n = 5: "123" gives "00000123", kept as "00123"; "1234567" gives "34567"; empty text gives
  // "00000".
  std::string padded(n, '0');
  padded.append(text);
  out = padded.substr(padded.size() - n);
  return true;
}

bool AllCharsIn(std::string_view set, std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [set](char c) { return set.find(c) != std::string_view::npos; });
}

}  // namespace kvl
