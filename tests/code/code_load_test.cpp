// Loading code files into the buffer: the HEX record rules, raw images, and every failure
// leaving the buffer, the range and the boxes as they were.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <numeric>

#include "code/code_loader.h"
#include "code/code_texts.h"
#include "code_fixture.h"

namespace kvl::test {
namespace {

using Bytes16 = std::vector<std::uint8_t>;

// Consecutive byte values from first, wrapping at 256, so each byte found in the buffer shows
// where it came from.
Bytes16 Sequence(std::size_t n, std::uint8_t first) {
  Bytes16 bytes(n);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

class LoadTest : public CodeTest {
 protected:
  // Each test starts from a previous successful load, with marker bytes at 0 and 0x10000 and
  // matching boxes, so a failed load can be seen to leave everything untouched.
  LoadTest() {
    // A previous load: a marker byte in the buffer, its range and boxes.
    station.CodeBuffer[0] = 0x5A;
    station.CodeBuffer[0x10000] = 0x5B;
    station.Range = {0, 0x1FFF};
    controls.texts = {{id::kStartAddress, "0000"}, {id::kEndAddress, "1FFF"}, {id::kChecksum, "E05B"}};
  }
  // The path goes through the path box, the way the window supplies it, rather than being passed
  // straight to the loader.
  void Load(const std::string& path) {
    controls.SetText(id::kFilePath, path);
    LoadCodeFile(ctx, checkPassword);
  }
};

// The range start is expected to be 0 in every case; only its end varies.
struct LoadCase {
  const char* name;
  std::string file;     // name in the scratch directory
  std::string content;
  std::uint32_t end;    // the range's end after success
  std::vector<std::pair<std::uint32_t, std::uint8_t>> bytes;  // expected buffer bytes
};

// The expected ends are not simply the highest byte written: overlapping records at 0x00 and 0x08
// give 0x000F, and a load reaching 0x10000 or beyond reports 0x0000 (the 0x10001-byte BIN), while
// 0x10000 bytes give 0xFFFF.
TEST_F(LoadTest, FilesLoadByTheRecordRules) {
  const LoadCase cases[] = {
      {"two records", "a.hex", ":0400000001020304F2\n:00000001FF\n", 0x0003,
       {{0, 1}, {3, 4}, {4, 0xFF}, {0x10000, 0xFF}}},
      {"CR LF line ends", "a.hex", ":0400000001020304F2\r\n:00000001FF\r\n", 0x0003, {{3, 4}}},
      {"last record without line end", "a.obj", ":0100000041BE", 0x0000, {{0, 0x41}}},
      {"extended segment to 0x10000", "a.hex", ":020000021000EC\n:01000000AA55\n", 0x0000,
       {{0x10000, 0xAA}, {0, 0xFF}}},
      {"records after the end record", "a.hex", ":00000001FF\n:0100000041BE\n", 0x0000, {{0, 0x41}}},
      {"type 04 sets the upper 16 address bits", "a.hex", ":020000040001F9\n:0100000041BE\n", 0x0000,
       {{0x10000, 0x41}, {0, 0xFF}}},
      {"zero type 04 as objcopy writes it", "a.hex", ":020000040000FA\n:0100000041BE\n", 0x0000,
       {{0, 0x41}, {0x10000, 0xFF}}},
      {"last record padded with NUL", "a.hex", std::string(":0100000041BE\0\0\0", 16), 0x0000,
       {{0, 0x41}}},
      {"last record padded with Ctrl-Z", "a.hex", ":0100000041BE\x1A", 0x0000, {{0, 0x41}}},
      {"text before the last colon", "a.txt", "garbage:0100000041BE\n", 0x0000, {{0, 0x41}}},
      {"a space skips the line", "a.hex", ":01000000 41BE\n:0100010042BC\n", 0x0001,
       {{0, 0xFF}, {1, 0x42}}},
      {"lower-case digits", "a.hex", ":0100000041be\n", 0x0000, {{0, 0x41}}},
      {"trailing digits ignored", "a.hex", ":0100000041BE99\n", 0x0000, {{0, 0x41}}},
      {"line shorter than its count is skipped", "a.hex", ":0200000041BD\n:0100010042BC\n", 0x0001,
       {{0, 0xFF}, {1, 0x42}}},
      {"descending records", "a.hex",
       Record(0, 0x10, Sequence(16, 0x10)) + Record(0, 0x00, Sequence(16, 0x00)), 0x001F,
       {{0, 0}, {0x1F, 0x1F}}},
      {"record below the end mark leaves it", "a.hex",
       Record(0, 0x00, Sequence(16, 0)) + Record(0, 0x08, Sequence(16, 0x80)), 0x000F,
       {{0x08, 0x80}, {0x17, 0x8F}}},
      {"N = 0 above the end mark moves it", "a.hex", ":0100000041BE\n:00002000E0\n", 0x001F,
       {{0, 0x41}, {1, 0xFF}}},
      {"type 20 is data", "a.hex", Record(0x20, 0x0002, {0x12}), 0x0002, {{2, 0x12}, {0, 0xFF}}},
      {"BIN of 0x10000 bytes", "a.bin", std::string(0x10000, '\x11'), 0xFFFF,
       {{0xFFFF, 0x11}, {0x10000, 0xFF}}},
      {"BIN of 0x10001 bytes, upper-case extension", "A.BIN", std::string(0x10001, '\x22'), 0x0000,
       {{0x10000, 0x22}, {0x10001, 0xFF}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before each case, so bytes left by the previous case cannot satisfy this case's
    // expected values.
    station.FillCodeBuffer();
    Load(WriteFile(c.file, c.content));
    ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
    EXPECT_EQ(op.LastStatus(), text::kLoadSucceeded);
    EXPECT_EQ(station.Range, (AddressRange{0, c.end}));
    char endText[8];
    std::snprintf(endText, sizeof endText, "%04X", c.end);
    EXPECT_EQ(controls.Text(id::kStartAddress), "0000");
    EXPECT_EQ(controls.Text(id::kEndAddress), endText);
    // The expected checksum is the 16-bit sum of the buffer bytes from 0 through the range end,
    // printed as four upper-case hex digits.
    const unsigned sum = std::accumulate(station.CodeBuffer.begin(),
                                         station.CodeBuffer.begin() + c.end + 1, 0u) & 0xFFFF;
    char sumText[8];
    std::snprintf(sumText, sizeof sumText, "%04X", sum);
    EXPECT_EQ(controls.Text(id::kChecksum), sumText);
    for (const auto& [address, value] : c.bytes) EXPECT_EQ(station.CodeBuffer[address], value) << address;
  }
}

TEST_F(LoadTest, TwoRecordFileShowsItsChecksum) {
  Load(WriteFile("a.hex", ":0400000001020304F2\n:00000001FF\n"));
  // The four data bytes sum to 1+2+3+4 = 10, shown as 000A.
  EXPECT_EQ(controls.Text(id::kChecksum), "000A");
}

// Every failure must set LinkFailed and leave the marker bytes, the range and the end and checksum
// boxes exactly as LoadTest set them.
TEST_F(LoadTest, FailuresKeepBufferRangeAndBoxes) {
  // 1011 filler characters push the 13-character record past the 1023-character cut, so the record
  // is lost and the file holds no valid code.
  const std::string longLine = std::string(1011, 'x') + ":0100000041BE\n";
  struct Case {
    const char* name;
    std::string path;  // "" for an empty path box; relative names go to the scratch dir
    std::string content;
    bool create;
    const char* status;
  } cases[] = {
      {"empty path box", "", "", false, text::kNoCodeFile},
      {"missing HEX", "none.hex", "", false, text::kOpenHexFailed},
      {"missing BIN", "none.bin", "", false, text::kOpenFileFailed},
      {"record checksum wrong", "a.hex", ":0100000041BE\n:0100010042BD\n", true, text::kRecordChecksumError},
      {"HEX without data records", "a.hex", ":00000001FF\n:020000040001F9\n", true, text::kNoValidCode},
      {"BIN of size 0", "a.bin", "", true, text::kNoValidCode},
      {"line cut at 1023 characters", "a.hex", longLine, true, text::kNoValidCode},
      {"BIN larger than 1 MiB", "big.bin", std::string(kImageSize + 1, '\0'), true, text::kBinTooLarge},
      {"record past 0xFFFFF", "a.hex", Record(2, 0, {0xF0, 0x00}) + Record(0, 0xFFFF, {1, 2}), true,
       text::kHexOutOfRange},
      {"type 04 beyond 1 MiB", "a.hex", Record(4, 0, {0x00, 0x10}) + Record(0, 0, {1}), true,
       text::kHexOutOfRange},
  };
  // In the checksum case the first record at 0 is valid, so finding 0x5A still at address 0 shows
  // that nothing is stored until the whole file checks. For type 04, the data 00 10 gives upper
  // bits 0x0010, so the base is 0x100000, just past the 1 MiB image.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.create) WriteFile(c.path, c.content);
    Load(c.path.empty() ? "" : PathOf(c.path));
    EXPECT_TRUE(station.LinkFailed);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.CodeBuffer[0], 0x5A);
    EXPECT_EQ(station.CodeBuffer[1], 0xFF);
    EXPECT_EQ(station.CodeBuffer[0x10000], 0x5B);
    EXPECT_EQ(station.Range, (AddressRange{0, 0x1FFF}));
    EXPECT_EQ(controls.Text(id::kEndAddress), "1FFF");
    EXPECT_EQ(controls.Text(id::kChecksum), "E05B");
  }
}

// Blank lines are not counted, but non-record lines, lines with a space and short lines are. A
// type 03 start address is neither skipped nor noted, while an unknown type is counted as ignored
// and named in the details.
TEST_F(LoadTest, SkippedLinesAndIgnoredRecordsAreCounted) {
  const std::string file = std::string(":0100000041BE\n")  // line 1: data
                           + "\n"                              // 2: blank, not counted
                           + "; a note\n"                      // 3: no record
                           + ":01000100 42BC\n"                // 4: a space
                           + ":0200000041BD\n"                 // 5: shorter than its count
                           + ":020000030000FB\n"               // 6: start address, no code
                           + Record(7, 0x0002, {0x07})         // 7: unknown type 07
                           + ":00000001FF\n";                  // 8: end
  Load(WriteFile("a.hex", file));
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
  EXPECT_EQ(op.LastStatus(), text::kLoadSucceeded);  // the window shows its usual text
  const LoadNotes& notes = station.LastLoadNotes;
  EXPECT_EQ(notes.skippedLines, 3u);
  EXPECT_EQ(notes.ignoredRecords, 1u);
  EXPECT_THAT(notes.details, ::testing::ElementsAre(
                                 ::testing::StartsWith("line 3:"), ::testing::StartsWith("line 4:"),
                                 ::testing::StartsWith("line 5:"), "line 7: record type 07 ignored"));

  Load(WriteFile("b.hex", ":0100000041BE\n"));
  EXPECT_TRUE(station.LastLoadNotes.Empty()) << "notes are of the last load only";
}

// Both the fifo and the directory path (PathOf with an empty name) must be refused by a file-type
// check before any open, with the path appended to the status text.
TEST_F(LoadTest, NonFilesAreRefusedWithoutOpeningThem) {
  const std::string fifo = PathOf("pipe.hex");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, PathOf("")}) {
    SCOPED_TRACE(path);
    Load(path);  // a fifo would block the open until someone writes to it
    EXPECT_TRUE(station.LinkFailed);
    EXPECT_EQ(op.LastStatus(), text::kNotARegularFile + path);
    EXPECT_EQ(station.CodeBuffer[0], 0x5A);
  }
}

// Segment 0xF000 gives base 0xF0000, so two bytes at offset 0xFFFE land at 0xFFFFE and 0xFFFFF,
// the last address; offset 0xFFFF in the failure cases spills to 0x100000 instead.
TEST_F(LoadTest, RecordEndingAtTheLastAddressFits) {
  Load(WriteFile("a.hex", Record(2, 0, {0xF0, 0x00}) + Record(0, 0xFFFE, {1, 2})));
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
  EXPECT_EQ(station.CodeBuffer[0xFFFFF], 2);
}

// With no open answer queued, the dialog counts as cancelled, so false is returned and the old
// path stays in the box.
TEST_F(LoadTest, OpenDialogFillsThePathBoxOnlyOnOk) {
  controls.SetText(id::kFilePath, "old.hex");
  EXPECT_FALSE(ChooseCodeFile(ctx));
  EXPECT_EQ(controls.Text(id::kFilePath), "old.hex");
  op.openAnswers.push_back("/tmp/new.hex");
  EXPECT_TRUE(ChooseCodeFile(ctx));
  EXPECT_EQ(controls.Text(id::kFilePath), "/tmp/new.hex");
  EXPECT_EQ(op.openFilters.back(), text::kOpenFileFilter);
}

}  // namespace
}  // namespace kvl::test
