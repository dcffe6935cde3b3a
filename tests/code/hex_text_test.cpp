// The hex text helpers, the address range reader and the buffer checksum.
#include <gtest/gtest.h>

#include "code/address_range.h"
#include "code/hex_text.h"
#include "station/control_ids.h"
#include "support/fake_controls.h"

namespace kvl::test {
namespace {

TEST(HexTextTest, ParseDigits) {
  struct Case {
    const char* text;
    int base;
    std::int64_t value;
  } cases[] = {
      {"", 16, 0},      {"1a2B", 16, 0x1A2B}, {"XYZ", 16, -1}, {"12G4", 16, -1},
      {"0099", 10, 99}, {"9A", 10, -1},       {"101", 2, 5},   {"102", 2, -1},
      {"12", 8, -1},
  };
  // Empty text parses as 0 and any digit outside the base gives -1; base 8 is refused here even
  // for digits 1 and 2, as it is in FormatDigits below.
  for (const auto& c : cases) EXPECT_EQ(ParseDigits(c.text, c.base), c.value) << c.text;
}

TEST(HexTextTest, FormatDigits) {
  struct Case {
    int base;
    std::uint64_t value;
    std::size_t capacity;
    unsigned width;
    bool ok;
    const char* text;
  } cases[] = {
      {16, 0, 8, 4, true, "0000"},   {16, 0, 8, 255, true, "0"},  {16, 0xABC, 8, 2, true, "ABC"},
      {16, 0x1FFF, 8, 5, true, "01FFF"}, {10, 12345, 8, 255, true, "12345"},
      {2, 5, 8, 4, true, "0101"},    {16, 0x12345, 4, 4, false, ""}, {8, 7, 8, 1, false, ""},
  };
  for (const auto& c : cases) {
    // Starting from "junk" shows that success replaces the text and failure leaves it empty.
    std::string out = "junk";
    EXPECT_EQ(FormatDigits(c.base, c.value, out, c.capacity, c.width), c.ok) << c.text;
    // Width 255 adds no padding, a width below the digit count does not cut (0xABC with width 2
    // gives "ABC"), and more digits than the capacity fails (0x12345 needs 5, capacity 4).
    EXPECT_EQ(out, c.text);
  }
}

TEST(HexTextTest, TakeLastDigitsPadsOrCuts) {
  std::string out;
  // Short input is zero-padded on the left to the given count; long input keeps only its last
  // digits, e.g. "0001FFFF" becomes "1FFFF".
  EXPECT_TRUE(TakeLastDigits("1F", 5, out));
  EXPECT_EQ(out, "0001F");
  EXPECT_TRUE(TakeLastDigits("0001FFFF", 5, out));
  EXPECT_EQ(out, "1FFFF");
  // A 41-character input is refused and clears the output.
  EXPECT_FALSE(TakeLastDigits(std::string(41, '1'), 5, out));
  EXPECT_EQ(out, "");
}

TEST(HexTextTest, HexSetAllowsControlCharactersButNothingElse) {
  EXPECT_TRUE(AllCharsIn(kHexCharacters, ""));
  EXPECT_TRUE(AllCharsIn(kHexCharacters, "09afAF\t\r\n\a"));
  EXPECT_FALSE(AllCharsIn(kHexCharacters, "12G4"));
  // Tab, CR, LF and BEL pass the set, but a space does not.
  EXPECT_FALSE(AllCharsIn(kHexCharacters, " 1"));
}

struct RangeCase {
  const char* start;
  const char* end;
  int result;
  std::uint32_t startValue;
  std::uint32_t endValue;
  // The end box is rewritten with five digits only when the end is raised to the start.
  const char* endText;  // what the end box shows afterwards
  const char* startText;
};

TEST(ReadAddressEditsTest, Table) {
  // An empty start reads as 0 and its box becomes 00000; a start above 0xFFFF keeps its low 16
  // bits (12345 gives 0x2345); an end not above the start takes the start's value, e.g. 1000 and
  // 0800 both become 0x1000 with the end box showing 01000.
  const RangeCase cases[] = {
      {"", "1FFF", 0, 0, 0x1FFF, "1FFF", "00000"},
      {"12345", "FFFF", 0, 0x2345, 0xFFFF, "FFFF", "12345"},
      {"0001FFFF", "FFFF", 0, 0xFFFF, 0xFFFF, "0FFFF", "0001FFFF"},
      {"1000", "0800", 0, 0x1000, 0x1000, "01000", "1000"},
      {"0100", "100", 0, 0x100, 0x100, "00100", "0100"},
      // A bad start keeps both previous values; a bad end keeps the new start.
      {"12G4", "2000", -1, 0x10, 0x20, "2000", "12G4"},
      {"0040", "2X00", -1, 0x40, 0x20, "2X00", "0040"},
      {"0\t", "2000", -1, 0x10, 0x20, "2000", "0\t"},
  };
  for (const auto& c : cases) {
    Station station;
    // The earlier range that the failing cases expect to survive.
    station.Range = {0x10, 0x20};
    FakeControls controls;
    controls.texts[id::kStartAddress] = c.start;
    controls.texts[id::kEndAddress] = c.end;
    EXPECT_EQ(ReadAddressEdits(station, controls), c.result) << c.start << " " << c.end;
    EXPECT_EQ(station.Range.start, c.startValue) << c.start;
    EXPECT_EQ(station.Range.end, c.endValue) << c.start;
    EXPECT_EQ(controls.Text(id::kEndAddress), c.endText) << c.start;
    EXPECT_EQ(controls.Text(id::kStartAddress), c.startText) << c.start;
  }
}

// With the Calm format the range must cover whole words: even start, odd end; the Sam format and
// an unnamed value such as 7 accept odd starts.
TEST(CheckAddressFormatTest, CalmNeedsWordAlignedRanges) {
  EXPECT_TRUE(CheckAddressFormat(kFormatCalm, {0x0000, 0x1FFF}));
  EXPECT_FALSE(CheckAddressFormat(kFormatCalm, {0x0000, 0x1FFE}));
  EXPECT_FALSE(CheckAddressFormat(kFormatCalm, {0x0001, 0x1FFF}));
  EXPECT_TRUE(CheckAddressFormat(kFormatSam, {0x0001, 0x1FFE}));
  EXPECT_TRUE(CheckAddressFormat(7, {0x0001, 0x1FFE}));
}

TEST(BufferChecksumTest, SumsInclusiveRangeModulo65536) {
  Station station;
  // Matches 8192 bytes of 0xFF: 8192 × 0xFF = 0x1FE000, whose low 16 bits are 0xE000.
  EXPECT_EQ(BufferChecksum(station.CodeBuffer, 0, 0x1FFF), 0xE000);
  station.CodeBuffer[5] = 0;
  EXPECT_EQ(BufferChecksum(station.CodeBuffer, 5, 5), 0);
  EXPECT_EQ(FormatHex(BufferChecksum(station.CodeBuffer, 5, 5), 4), "0000");
  // A start after the end sums nothing and gives 0.
  EXPECT_EQ(BufferChecksum(station.CodeBuffer, 6, 5), 0);
  // The end is cut at the last byte of the image, so only two bytes of 0xFF are summed: 0x1FE.
  EXPECT_EQ(BufferChecksum(station.CodeBuffer, kImageSize - 2, kImageSize + 5), 0x1FE);
}

}  // namespace
}  // namespace kvl::test
