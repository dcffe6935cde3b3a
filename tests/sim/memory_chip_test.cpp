// The virtual writer's programmer memory and chips against the real PC-side link: download,
// checksums, blank check, programming, verify, read-back, copies, protections, ID code,
// direct programming and the master chip, each read the way the PC reads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/link_texts.h"
#include "sim_fixture.h"

namespace kvl::test {
namespace {

constexpr Secret8 kProductCode{0x5A, 0x01, 0xFF, 0x80, 0x33, 0x00, 0xC4, 0x7E};

// This is the 16-bit wrapping checksum the writer reports. For example, 0x80 bytes of 0xFF sum to
// 0x7F80, and further bytes carry past 0xFFFF and wrap.
std::uint16_t Sum(const Bytes& b) {
  std::uint16_t s = 0;
  for (std::uint8_t v : b) s = static_cast<std::uint16_t>(s + v);
  return s;
}

// --- the main flow, under both timing profiles ---

struct FlowCase {
  const char* name;
  TimingProfile profile;
  std::uint32_t start;
  std::size_t length;
  friend void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }
};

class FlowTest : public ::testing::TestWithParam<FlowCase>, public SimFixture {
 protected:
  // The timing profile has to reach the SimFixture base before the body runs, so it is taken from
  // the test parameter in the initialiser.
  FlowTest() : SimFixture(GetParam().profile) {
    writer.WithState([](WriterState& s) { s.eeprom.productCode = kProductCode; });
  }
};

TEST_P(FlowTest, DownloadProgramVerifyAndReadBack) {
  const FlowCase& c = GetParam();
  const Bytes image = RandomImage(c.length, c.start + 1);
  // The range is inclusive. For a length of 1, end equals start, as in the OneAddress cases.
  const std::uint32_t end = c.start + static_cast<std::uint32_t>(c.length) - 1;

  auto writerSum = Download(image, c.start);
  ASSERT_TRUE(writerSum.has_value()) << op.LastStatus();
  EXPECT_EQ(*writerSum, Sum(image));
  EXPECT_EQ(writer.Memory(c.start, c.length), image);
  EXPECT_EQ(writer.Memory(end + 1, 1)[0], 0xFF) << "padding bytes of the last write are dropped";
  EXPECT_TRUE(writer.PendingOutput().empty());

  // Blank check of the fresh chip.
  ASSERT_TRUE(LinkUpWith(6, c.start, end));
  EXPECT_EQ(Token(), "OK");
  // A clean blank check ends with the report end + 1; a dirty cell would be reported by its own
  // address, as ScanTest shows.
  EXPECT_EQ(ScanProgress(c.start, end), end + 1);

  // Program from programmer memory (18).
  ASSERT_TRUE(LinkUpWith(18, c.start, end));
  EXPECT_EQ(Token(), "OK");
  // The last progress report is the end address, except for a one-address range, which reports its
  // start. For OneAddress that is 0x40.
  EXPECT_EQ(ProgressToEnd(c.start, end), c.start < end ? end : c.start);
  EXPECT_EQ(Token(), "OK");

  // Verify on the writer (9), with the PC's 50 ms pause before each report.
  ASSERT_TRUE(LinkUpWith(9, c.start, end));
  EXPECT_EQ(Token(), "OK");
  std::uint32_t last = c.start;
  // A report of end + 1 means the whole range compared equal. A failed read ends the loop early,
  // and the check below then catches it.
  while (last < end + 1) {
    link.Pause(50);
    if (!ReadProgress(&last)) break;
  }
  EXPECT_EQ(last, end + 1);

  // Chip checksum (4).
  ASSERT_TRUE(LinkUpWith(4, c.start, end));
  EXPECT_EQ(Token(), "OK");
  ProgressToEnd(c.start, end);
  // The chip checksum arrives as a 16-bit word only after the progress reports, and it must equal
  // the wrapping sum of the image.
  EXPECT_EQ(link.ReadWord16(), Sum(image));

  // Read back the first page of the chip as the memory view does.
  const std::uint32_t pageEnd = std::min<std::uint32_t>(end, c.start + 255);
  Bytes page(512);
  link.ReadRange(16, page.data(), page.size(), c.start, pageEnd);
  EXPECT_FALSE(station.LinkFailed) << op.LastStatus();
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + (pageEnd - c.start + 1), page.begin()));
  EXPECT_TRUE(writer.PendingOutput().empty()) << "the writer sent a byte the PC did not read";
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FlowTest,
    ::testing::Values(FlowCase{"InstantMultipleOfThree", TimingProfile::kInstant, 0, 0x1800},
                      FlowCase{"InstantThreeKPlusOne", TimingProfile::kInstant, 0x0100, 0x1235},
                      FlowCase{"InstantThreeKPlusTwo", TimingProfile::kInstant, 0x0008, 5},
                      FlowCase{"InstantOneAddress", TimingProfile::kInstant, 0x0040, 1},
                      FlowCase{"RealisticWholeChip", TimingProfile::kRealistic, 0, 0x10000},
                      FlowCase{"RealisticOneAddress", TimingProfile::kRealistic, 0x7, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// --- blank check and verify failures ---

struct ScanCase {
  const char* name;
  std::uint8_t code;  // 6 blank check, 9 verify
  std::uint32_t start, end;
  std::optional<std::uint32_t> dirty;  // socket chip cell made 0x00
  std::uint32_t expectedLast;
  friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
};

class ScanTest : public ::testing::TestWithParam<ScanCase>, public SimFixture {};

TEST_P(ScanTest, LastReportNamesTheOutcome) {
  const ScanCase& c = GetParam();
  // DirtyChip sets the given socket cell to 0x00. A blank check then sees it as written, and a
  // verify against blank memory sees it as different.
  if (c.dirty) writer.DirtyChip(*c.dirty);
  ASSERT_TRUE(LinkUpWith(c.code, c.start, c.end));
  EXPECT_EQ(Token(), "OK");
  // For DirtyOutsideTheRange, the expected 0x100 is the clean result end + 1 and not the dirty
  // cell. For InvertedRangeReadsNoReport, start 0x10 is returned because no report arrives.
  EXPECT_EQ(ScanProgress(c.start, c.end), c.expectedLast);
  EXPECT_TRUE(writer.PendingOutput().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanTest,
    ::testing::Values(
        ScanCase{"BlankChip", 6, 0, 0x1FFF, std::nullopt, 0x2000},
        ScanCase{"DirtyInTheMiddle", 6, 0, 0x1FFF, 0x0A01, 0x0A01},
        ScanCase{"DirtyAtStart", 6, 0x300, 0x3FF, 0x300, 0x300},
        ScanCase{"DirtyAtEnd", 6, 0, 0x400, 0x400, 0x400},
        ScanCase{"DirtyOutsideTheRange", 6, 0, 0xFF, 0x100, 0x100},
        ScanCase{"OneAddressBlank", 6, 0x55, 0x55, std::nullopt, 0x56},
        ScanCase{"InvertedRangeReadsNoReport", 6, 0x10, 0x0F, 0x10, 0x10},
        ScanCase{"VerifyBlankChipAgainstBlankMemory", 9, 0, 0x7FF, std::nullopt, 0x800},
        ScanCase{"VerifyFindsTheDifference", 9, 0, 0x7FF, 0x123, 0x123}),
    [](const auto& param) { return std::string(param.param.name); });

// --- the chip commands and what they do to the chip ---

struct ChipCommandCase {
  const char* name;
  std::uint8_t code;
  ChipKind kind;
  bool writeProtected;
  const char* verdict;
  std::function<void(const Chip&)> expect;
  friend void PrintTo(const ChipCommandCase& c, std::ostream* os) { *os << c.name; }
};

class ChipCommandTest : public ::testing::TestWithParam<ChipCommandCase>, public SimFixture {};

TEST_P(ChipCommandTest, VerdictAndEffect) {
  const ChipCommandCase& c = GetParam();
  // The fresh chip gets cell 0x10 set to 0x00 and LDC protection switched on, so each command's
  // effect on a written cell and on the protection can be checked.
  writer.InsertChip(c.kind);
  writer.WithState([&](WriterState& s) {
    s.socket.cells[0x10] = 0x00;
    s.socket.writeProtected = c.writeProtected;
    s.socket.ldcProtected = true;
  });
  ASSERT_TRUE(LinkUpWith(c.code));
  EXPECT_EQ(Token(2, 100), c.verdict);
  EXPECT_TRUE(writer.PendingOutput().empty());
  c.expect(writer.SocketChip());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ChipCommandTest,
    ::testing::Values(
        ChipCommandCase{"EraseMtp", 7, ChipKind::kMtp, false, "OK",
                        [](const Chip& chip) {
                          EXPECT_EQ(chip.cells[0x10], 0xFF);
                          EXPECT_FALSE(chip.ldcProtected);
                        }},
        ChipCommandCase{"EraseOtpRefused", 7, ChipKind::kOtp, false, "NO",
                        [](const Chip& chip) { EXPECT_EQ(chip.cells[0x10], 0x00); }},
        ChipCommandCase{"EraseWriteProtectedRefused", 7, ChipKind::kMtp, true, "NO",
                        [](const Chip& chip) { EXPECT_EQ(chip.cells[0x10], 0x00); }},
        ChipCommandCase{"Smart", 10, ChipKind::kMtp, false, "OK",
                        [](const Chip& chip) { EXPECT_TRUE(chip.smartEnabled); }},
        ChipCommandCase{"SmartDebugSequence", 43, ChipKind::kMtp, false, "OK",
                        [](const Chip& chip) { EXPECT_TRUE(chip.smartEnabled); }},
        ChipCommandCase{"SmartOtpRefused", 10, ChipKind::kOtp, false, "NO",
                        [](const Chip& chip) { EXPECT_FALSE(chip.smartEnabled); }},
        ChipCommandCase{"ReadProtection", 11, ChipKind::kOtp, false, "OK",
                        [](const Chip& chip) {
                          EXPECT_TRUE(chip.readProtected);
                          EXPECT_EQ(chip.Read(0x20), 0x00);
                        }},
        ChipCommandCase{"LdcProtection", 12, ChipKind::kMtp, false, "OK",
                        [](const Chip& chip) { EXPECT_TRUE(chip.ldcProtected); }},
        ChipCommandCase{"HardwareWriteProtection", 13, ChipKind::kMtp, false, "OK",
                        [](const Chip& chip) { EXPECT_TRUE(chip.writeProtected); }},
        ChipCommandCase{"HardwareWriteProtectionOtpRefused", 13, ChipKind::kOtp, false, "NO",
                        [](const Chip& chip) { EXPECT_FALSE(chip.writeProtected); }}),
    [](const auto& param) { return std::string(param.param.name); });

class SimChipTest : public ::testing::Test, public SimFixture {
 protected:
  SimChipTest() { writer.WithState([](WriterState& s) { s.eeprom.productCode = kProductCode; }); }
  // Programs start..end of the socket chip from programmer memory; returns the verdict.
  std::string Program(std::uint32_t start, std::uint32_t end) {
    if (!LinkUpWith(18, start, end) || Token() != "OK") return "link";
    ProgressToEnd(start, end);
    return Token();
  }
};

// On an OTP chip, programming can only clear bits of a cell.
TEST_F(SimChipTest, OtpProgrammingOnlyClearsBits) {
  writer.InsertChip(ChipKind::kOtp);
  writer.WithState([](WriterState& s) {
    s.memory[0] = 0x0F;
    s.memory[1] = 0xF0;
  });
  // The fresh cells take 0x0F and 0xF0 by clearing bits only.
  EXPECT_EQ(Program(0, 1), "OK");
  writer.WithState([](WriterState& s) { s.memory[0] = 0xF0; });  // would need bits set again
  // Cell 0 holds 0x0F, and 0xF0 would need its high bits set, so the writer answers "NO". The cell
  // ends as 0x0F & 0xF0 = 0x00, as the next line expects.
  EXPECT_EQ(Program(0, 1), "NO");
  EXPECT_EQ(writer.SocketChip().cells[0], 0x00);
  EXPECT_TRUE(writer.PendingOutput().empty());
}

TEST_F(SimChipTest, WriteProtectedChipTakesNothing) {
  writer.WithState([](WriterState& s) {
    s.socket.writeProtected = true;
    s.memory[5] = 0x42;
  });
  EXPECT_EQ(Program(0, 0xFF), "NO");
  // Memory holds 0x42 at address 5, but the protected chip's cell stays 0xFF.
  EXPECT_EQ(writer.SocketChip().cells[5], 0xFF);
}

TEST_F(SimChipTest, ReadProtectedChipReadsBackAsZeros) {
  writer.WithState([](WriterState& s) {
    s.socket.cells[3] = 0x77;
    s.socket.readProtected = true;
  });
  // The page starts out as 0xEE, so every zero among the first 256 bytes must have come from the
  // writer.
  Bytes page(512, 0xEE);
  link.ReadRange(16, page.data(), page.size(), 0, 255);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(std::count(page.begin(), page.begin() + 256, 0), 256);
}

TEST_F(SimChipTest, ReadRangeOfEachSource) {
  writer.WithState([](WriterState& s) {
    s.memory[0x100] = 0x01;
    s.socket.cells[0x100] = 0x02;
    s.master.cells[0x100] = 0x03;
  });
  // Each source holds a different value at 0x100: 3 reads programmer memory, 16 the socket chip
  // and 22 the master chip.
  for (auto [code, value] : {std::pair{3, 0x01}, {16, 0x02}, {22, 0x03}}) {
    Bytes page(512);
    link.ReadRange(static_cast<std::uint8_t>(code), page.data(), page.size(), 0x100, 0x1FF);
    EXPECT_FALSE(station.LinkFailed) << code;
    EXPECT_EQ(page[0], value) << code;
  }
  EXPECT_TRUE(writer.PendingOutput().empty());
}

TEST_F(SimChipTest, ChecksumProgressForOneAddressRanges) {
  writer.WithState([](WriterState& s) {
    s.memory[0x20] = 0x11;
    s.socket.cells[0x20] = 0x22;
  });
  // The memory checksum reads one report for a one-address range ...
  ASSERT_TRUE(LinkUpWith(5, 0x20, 0x20));
  Token();
  // The memory checksum (5) sends one progress report even for a one-address range. The word that
  // follows is the single byte 0x11.
  EXPECT_EQ(ChecksumProgress5(0x20, 0x20), 0x20u);
  EXPECT_EQ(link.ReadWord16(), 0x11);
  // ... the chip checksum none.
  ASSERT_TRUE(LinkUpWith(4, 0x20, 0x20));
  EXPECT_EQ(Token(), "OK");
  // The chip checksum (4) sends its word straight after "OK", with no report to read first.
  EXPECT_EQ(link.ReadWord16(), 0x22);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_TRUE(writer.PendingOutput().empty());
}

TEST_F(SimChipTest, CopiesFillProgrammerMemoryAndReportTheirSum) {
  const Bytes chipData = RandomImage(0x3000, 9);
  const Bytes masterData = RandomImage(0x3000, 10);
  writer.WithState([&](WriterState& s) {
    std::copy(chipData.begin(), chipData.end(), s.socket.cells.begin());
    std::copy(masterData.begin(), masterData.end(), s.master.cells.begin());
  });
  for (auto [code, data] : {std::pair{14, &chipData}, {26, &masterData}}) {
    ASSERT_TRUE(LinkUpWith(static_cast<std::uint8_t>(code), 0, 0x2FFF));
    EXPECT_EQ(Token(), "OK");
    std::uint32_t last = 0;
    // Progress is polled every 300 ms until it reaches the last address 0x2FFF. The 16-bit sum
    // follows, and the copy must then fill programmer memory 0..0x2FFF.
    do {
      link.Pause(300);
    } while (ReadProgress(&last) && last < 0x2FFF);
    EXPECT_EQ(last, 0x2FFFu);
    EXPECT_EQ(link.ReadWord16(), Sum(*data)) << code;
    EXPECT_EQ(writer.Memory(0, 0x3000), *data) << code;
  }
  EXPECT_TRUE(writer.PendingOutput().empty());
}

TEST_F(SimChipTest, IdCodeIsWrittenBigEndianAtTheRomAddress) {
  station.Block.SetIdRomAddress(0xFC00);
  station.Block.SetIdStart(0x123456);
  station.Block.SetIdStep(1);
  ASSERT_TRUE(LinkUpWith(39));
  EXPECT_EQ(Token(), "OK");
  EXPECT_EQ(Token(), "OK");
  const Chip chip = writer.SocketChip();
  // The ID start 0x123456 is written big-endian at 0xFC00..0xFC02 as 12 34 56.
  EXPECT_THAT(Bytes(chip.cells.begin() + 0xFC00, chip.cells.begin() + 0xFC03),
              ::testing::ElementsAre(0x12, 0x34, 0x56));
  // An OTP cell already holding other bits cannot take the next value.
  writer.InsertChip(ChipKind::kOtp);
  // Cell 0xFC02 on the fresh OTP chip now holds 0x00, and any nonzero byte there would need bits
  // set again. The first "OK" still comes, and the verdict is "NO".
  writer.WithState([](WriterState& s) { s.socket.cells[0xFC02] = 0x00; });
  ASSERT_TRUE(LinkUpWith(39));
  EXPECT_EQ(Token(), "OK");
  EXPECT_EQ(Token(), "NO");
  EXPECT_TRUE(writer.PendingOutput().empty());
}

TEST_F(SimChipTest, DirectProgrammingTakesTheEightByteStream) {
  // Lengths of 1, 8 and 0x1001 = 512 × 8 + 1 cover a stream shorter than one eight-byte group,
  // exactly one group, and many groups with a lone byte left over.
  for (std::size_t length : {std::size_t{1}, std::size_t{8}, std::size_t{0x1001}}) {
    SCOPED_TRACE(length);
    writer.InsertChip(ChipKind::kMtp);
    const Bytes image = RandomImage(length, static_cast<unsigned>(length));
    const std::uint32_t start = 0x0200;
    const std::uint32_t end = start + static_cast<std::uint32_t>(length) - 1;
    ASSERT_TRUE(LinkUpWith(42));
    // The product code that command 42 returns is copied into the station before command 40 is
    // sent.
    Bytes code = ReadBytes(8, 20);
    std::copy_n(code.begin(), 8, station.ProductCode.begin());
    ASSERT_TRUE(LinkUpWith(40, start, end));
    EXPECT_EQ(Token(), "OK");
    link.Pause(20);
    Stream(image, 8);
    EXPECT_EQ(Token(2, 100), "OK");
    const Chip chip = writer.SocketChip();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), chip.cells.begin() + start));
    // Cell end + 1 must stay 0xFF: the padding that fills out the last group is not programmed.
    EXPECT_EQ(chip.cells[end + 1], 0xFF) << "padding is not programmed";
    EXPECT_TRUE(writer.PendingOutput().empty());
  }
}

TEST_F(SimChipTest, MasterChipMaking) {
  const Bytes image = RandomImage(0x800, 3);
  ASSERT_TRUE(Download(image, 0).has_value());
  // 38: configuration; 23: prepare (the block carries the buffer checksum); 21: program
  // the master chip; 25: verify it; 20: clear programmer memory.
  ASSERT_TRUE(LinkUpWith(38, 0, 0x7FF));
  EXPECT_EQ(Token(2, 100), "OK");
  // The block for command 23 carries the programmer-memory checksum. When it matches, prepare
  // answers "OK"; the value 1 at the end of the test is refused.
  station.Block.SetValue16(Sum(image));
  ASSERT_TRUE(LinkUpWith(23, 0, 0x7FF));
  EXPECT_EQ(Token(5, 1500), "OK");
  ASSERT_TRUE(LinkUpWith(21, 0, 0x7FF));
  EXPECT_EQ(Token(), "OK");
  EXPECT_EQ(ProgressToEnd(0, 0x7FF), 0x7FFu);
  EXPECT_EQ(Token(), "OK");
  ASSERT_TRUE(LinkUpWith(25, 0, 0x7FF));
  EXPECT_EQ(Token(), "OK");
  // The master-chip verify ends at 0x800, end + 1, just as a clean scan of the socket chip does.
  EXPECT_EQ(ScanProgress(0, 0x7FF), 0x800u);
  ASSERT_TRUE(LinkUpWith(20));
  Token(5, 1500);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), writer.MasterChip().cells.begin()));
  // Command 20 has cleared programmer memory, so address 0 reads 0xFF while the master chip keeps
  // the image.
  EXPECT_EQ(writer.Memory(0, 1)[0], 0xFF);
  EXPECT_TRUE(writer.State().masterRecord.written);
  // A prepare whose checksum does not match the memory is refused.
  station.Block.SetValue16(1);
  ASSERT_TRUE(LinkUpWith(23, 0, 0x7FF));
  EXPECT_EQ(Token(5, 1500), "NO");
  EXPECT_TRUE(writer.PendingOutput().empty());
}

TEST_F(SimChipTest, StorageInitialisationClearsMemory) {
  writer.WithState([](WriterState& s) { s.memory[0x8000] = 0; });
  // The block's end is set to 0 before command 41, which still clears memory as high as 0x8000.
  station.Block.SetEnd(0);
  ASSERT_TRUE(LinkUpWith(41));
  // Command 41 gets up to 600 ms for its "OK".
  EXPECT_EQ(Token(2, 600), "OK");
  EXPECT_EQ(writer.Memory(0x8000, 1)[0], 0xFF);
}

}  // namespace
}  // namespace kvl::test
