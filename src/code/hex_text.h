#pragma once
// Text helpers for the hexadecimal, decimal and binary numbers that the window shows and
// reads: addresses, bytes, checksums.
#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

// The characters a hexadecimal box may hold: the digits in both cases plus BEL, LF, CR, TAB.
inline constexpr std::string_view kHexCharacters = "0123456789ABCDEFabcdef\a\n\r\t";

// Value of text in base 2, 10 or 16; empty text gives 0, any non-digit gives -1.
std::int64_t ParseDigits(std::string_view text, int base);

// Writes value in base 2, 10 or 16 (upper-case hex), left-padded with zeros to minWidth
// digits (255 means no padding). Fails when the digits exceed capacity or the base is
// another; out is then left empty.
bool FormatDigits(int base, std::uint64_t value, std::string& out, std::size_t capacity,
                  unsigned minWidth);
// Convenience for the common case: upper-case hex padded to minWidth.
std::string FormatHex(std::uint64_t value, unsigned minWidth);

// out := the last n characters of n zeros followed by text. Fails (out empty) when text
// is longer than 40 characters.
bool TakeLastDigits(std::string_view text, std::size_t n, std::string& out);

// True when every character of text occurs in set; an empty text passes.
bool AllCharsIn(std::string_view set, std::string_view text);

}  // namespace kvl
