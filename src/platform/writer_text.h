#pragma once
// Text as the writer stores it. The writer keeps the 8 bytes it receives for a password;
// the original control program sent them in the Chinese Windows code page (GBK), so a
// password typed here goes out in GBK too, or the operator would be locked out of a writer
// set up there. ASCII stays byte for byte. Every front end and the locked files use this
// one conversion, so one password always gives the same bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace kvl {

struct WriterText {
  std::string typed;  // the longest start of the input, in whole characters, that fits
  std::string bytes;  // typed in GBK, at most maxBytes long
  bool cut = false;   // characters of the input were left off
};

// utf8 is the text as typed. A character without a GBK form becomes '?', as Windows
// writes it; a byte that is not UTF-8 is taken as it stands.
WriterText ToWriterText(std::string_view utf8, std::size_t maxBytes);

// The number of characters in utf8 (a byte that is no UTF-8 counts as one).
std::size_t CharacterCount(std::string_view utf8);

}  // namespace kvl
