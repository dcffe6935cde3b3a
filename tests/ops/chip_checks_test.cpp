// Checksums, blank check and verify against the virtual writer: the stopping rules of each
// over one-address and inverted ranges, and verify on the PC block by block.
#include <gtest/gtest.h>

#include <optional>

#include "code/hex_text.h"
#include "link/link_texts.h"
#include "ops/chip_checks.h"
#include "ops/ops_sim_fixture.h"
#include "ops/ops_texts.h"
#include "support/scripted_station.h"

namespace kvl {
namespace {

using test::Bytes;

class ChipChecksTest : public test::OpsSimTest {
 protected:
  // The 0x2000-byte pattern goes to address 0; the chip stays blank unless a case calls
  // ChipHoldsCode.
  ChipChecksTest() { PutCodeEverywhere(code, 0); }

  // Writes the same pattern into the socket chip from address 0.
  void ChipHoldsCode() { SetChipCells(0, code); }

  const Bytes code = test::Pattern(0x2000, 11);
};

// The end is inclusive, so {0x10, 0x10} sums exactly one byte; the sum is shown as four hex
// digits.
std::string Hex4Sum(const Bytes& b, std::uint32_t start, std::uint32_t end) {
  return FormatHex(test::Sum16(Bytes(b.begin() + start, b.begin() + end + 1)), 4);
}

TEST_F(ChipChecksTest, EachCheckKeepsItsOwnRuleForShortAndInvertedRanges) {
  enum Chip { kBlank, kHoldsCode };
  struct Case {
    const char* name;
    std::uint8_t code;
    AddressRange range;
    Chip chip;
    std::optional<std::uint32_t> dirtyAt;  // a chip cell that differs from the code / 0xFF
    std::string status;
    bool failed;
  };
  const std::string memSum = text::kMemorySumResult;
  const std::string chipSum = text::kChipSumResult;
  // Each check treats short and inverted ranges its own way: an inverted memory or chip sum fails
  // with XXXX, a one-address chip sum fails unless the address is 0, and inverted blank check and
  // verify read nothing and pass.
  const Case cases[] = {
      {"memory sum, one address: one report", 5, {0x10, 0x10}, kBlank, {},
       memSum + Hex4Sum(code, 0x10, 0x10), false},
      {"memory sum, address 0 alone", 5, {0, 0}, kBlank, {}, memSum + Hex4Sum(code, 0, 0), false},
      {"memory sum, whole range", 5, {0, 0x1FFF}, kBlank, {}, memSum + Hex4Sum(code, 0, 0x1FFF),
       false},
      {"memory sum, inverted", 5, {0x20, 0x10}, kBlank, {}, memSum + "XXXX", true},
      {"chip sum, one address: no report, fails", 4, {0x10, 0x10}, kHoldsCode, {},
       chipSum + "XXXX", true},
      {"chip sum, address 0 alone", 4, {0, 0}, kHoldsCode, {}, chipSum + Hex4Sum(code, 0, 0),
       false},
      {"chip sum, inverted", 4, {0x20, 0x10}, kHoldsCode, {}, chipSum + "XXXX", true},
      {"chip sum, whole range", 4, {0, 0x1FFF}, kHoldsCode, {},
       chipSum + Hex4Sum(code, 0, 0x1FFF), false},
      {"blank, inverted: nothing read, blank", 6, {0x20, 0x10}, kBlank, 0x15,
       std::string(text::kChipBlank) + "00020~~00010", false},
      {"blank, one dirty address", 6, {0x15, 0x15}, kBlank, 0x15,
       std::string(text::kChipNotBlank) + "00015", true},
      {"blank, one clean address", 6, {0x16, 0x16}, kBlank, 0x15,
       std::string(text::kChipBlank) + "00016~~00016", false},
      {"blank, dirty inside", 6, {0, 0x1FFF}, kBlank, 0x1234,
       std::string(text::kChipNotBlank) + "01234", true},
      {"verify, inverted: nothing read, success", 9, {0x20, 0x10}, kBlank, {},
       text::kVerifySucceeded, false},
      {"verify, one address", 9, {0x10, 0x10}, kHoldsCode, {}, text::kVerifySucceeded, false},
      {"verify, differs inside", 9, {0, 0x1FFF}, kHoldsCode, 0x0ABC,
       std::string(text::kVerifyFailedAt) + "00ABC", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writer.InsertChip(ChipKind::kMtp);
    if (c.chip == kHoldsCode) ChipHoldsCode();
    if (c.dirtyAt) {
      // On a blank chip the changed cell becomes 0x00 instead of 0xFF; on a chip holding the code
      // it becomes the bitwise complement of the code byte, which always differs from it.
      const auto differs = static_cast<std::uint8_t>(c.chip == kBlank ? 0x00 : ~code[*c.dirtyAt]);
      SetChipCells(*c.dirtyAt, {differs});
    }
    // The range and the command log are reset per case, so Codes() shows only this case's command.
    SetRange(c.range.start, c.range.end);
    ClearCodes();

    Run(c.code);

    // Each check is one command, whatever the range, including one that reads nothing.
    EXPECT_EQ(Codes(), std::vector<int>{c.code});
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.LinkFailed, c.failed);
  }
}

TEST_F(ChipChecksTest, MemorySumMatchSetsTheCheckedRangeAndTheBox) {
  SetRange(0x100, 0x1FF);
  Run(kProgrammerChecksumCode);
  EXPECT_EQ(station.CheckedRange, (AddressRange{0x100, 0x1FF}));
  EXPECT_EQ(controls.Text(id::kChecksum), Hex4Sum(code, 0x100, 0x1FF));

  // A buffer that differs from the writer's memory: the warning box, no new checked range.
  station.CodeBuffer[0x180] ^= 0xFF;
  SetRange(0x100, 0x1FF);
  // Cleared first, so the final check shows a mismatch leaves the range unset.
  station.CheckedRange = {};
  Run(kProgrammerChecksumCode);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kMemorySumWrong);
  // The caption is compared as it stands.
  EXPECT_EQ(op.boxes[0].caption, "警 告");
  EXPECT_EQ(op.LastStatus(), std::string(text::kMemorySumResult) + "XXXX");
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(station.CheckedRange, AddressRange{});
}

TEST_F(ChipChecksTest, DebugModeMemorySumIsTheBuffersOwn) {
  DebugMode(true);
  // Without a port any use of the link would fail, so success shows the sum comes from the buffer
  // alone.
  station.Port.reset();
  SetRange(0, 0xFF);
  Run(kProgrammerChecksumCode);
  EXPECT_EQ(op.LastStatus(), text::kMemorySumResult + Hex4Sum(code, 0, 0xFF));
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(station.CheckedRange, (AddressRange{0, 0xFF}));
}

TEST_F(ChipChecksTest, VoltageFaultEndsTheChipChecksWithTheWarning) {
  // Each of the three chip checks gets its own fault and a cleared box list, so exactly one
  // warning box is expected per run.
  for (std::uint8_t c : {kChipChecksumCode, kBlankCheckCode, kVerifyChipCode}) {
    SCOPED_TRACE(int{c});
    op.boxes.clear();
    writer.InjectFault(Fault::kVoltage);
    Run(c);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].text, text::kVoltageFault);
    EXPECT_EQ(op.LastStatus(), text::kVoltageFaultStatus);
    EXPECT_TRUE(station.LinkFailed);
  }
}

TEST_F(ChipChecksTest, ReportsAreShownAsTheyComeAndAsProgress) {
  ChipHoldsCode();
  SetRange(0, 0x1FFF);
  Run(kVerifyChipCode);
  // The writer reports every 1 KiB: the address it will examine next.
  EXPECT_NE(std::find(op.statuses.begin(), op.statuses.end(),
                      std::string(text::kVerifyWorking) + ",  地址: 00400"),
            op.statuses.end());
  // 0x2000 bytes in 1 KiB reports gives eight progress entries, the last at 0x2000, and one end of
  // progress.
  ASSERT_EQ(op.progress.size(), 8u);
  EXPECT_EQ(op.progress.back().stage, "verify");
  EXPECT_EQ(op.progress.back().done, 0x2000u);
  EXPECT_EQ(op.progressEnds, 1);
}

// Verify on the PC reads the chip back with code 16 in blocks of at most 256 bytes.
class VerifyOnPcTest : public ChipChecksTest {
 protected:
  // Debug mode, with the chip already holding the code, so any difference is made by the test
  // itself.
  VerifyOnPcTest() {
    DebugMode(true);
    ChipHoldsCode();
  }
  // The (start, end) of each read the writer received.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Reads() {
    // Parses the traced command lines: after " start=" (7 characters) and " end=" (5 characters)
    // come five hex digits each.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;
    // The trace lines are read under traceMutex, the lock that guards them.
    std::lock_guard lock(traceMutex);
    for (const std::string& line : commands) {
      const auto s = line.find(" start=");
      const auto e = line.find(" end=");
      reads.emplace_back(std::stoul(line.substr(s + 7, 5), nullptr, 16),
                         std::stoul(line.substr(e + 5, 5), nullptr, 16));
    }
    return reads;
  }
};

TEST_F(VerifyOnPcTest, SplitsTheRangeIntoBlocksOf256) {
  using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  SetRange(0, 0x1FF);
  Run(kVerifyChipCode);
  // 0x000..0x1FF splits into two full 256-byte blocks.
  EXPECT_EQ(Reads(), (Ranges{{0, 0xFF}, {0x100, 0x1FF}}));
  EXPECT_EQ(op.LastStatus(), text::kVerifySucceeded);

  ClearCodes();
  SetRange(0, 0x100);
  Run(kVerifyChipCode);
  // One byte past a full block becomes a second block of a single byte, {0x100, 0x100}.
  EXPECT_EQ(Reads(), (Ranges{{0, 0xFF}, {0x100, 0x100}}));
  for (int c : Codes()) EXPECT_EQ(c, 16) << "verify in debug mode never sends 9";
  EXPECT_FALSE(station.LinkFailed);
}

TEST_F(VerifyOnPcTest, NamesTheFirstDifferingAddressOrTheBlockThatCouldNotBeRead) {
  // Two differing cells in the same block; only the lower one, 0x1A3, is named.
  SetChipCells(0x1A3, {static_cast<std::uint8_t>(~code[0x1A3])});
  SetChipCells(0x1F0, {static_cast<std::uint8_t>(~code[0x1F0])});
  SetRange(0, 0x3FF);
  Run(kVerifyChipCode);
  EXPECT_EQ(op.LastStatus(), std::string(text::kPcVerifyFailedAt) + "01A3");
  EXPECT_TRUE(station.LinkFailed);
  // Of the four blocks in 0..0x3FF, reading stops after the second, which holds the difference.
  EXPECT_EQ(Codes().size(), 2u) << "reading stops at the differing block";

  writer.InjectFault(Fault::kWrongSum);
  SetRange(0x100, 0x2FF);
  Run(kVerifyChipCode);
  // A block whose sum is wrong is named by its first address, here 0x100.
  EXPECT_EQ(op.LastStatus(), std::string(text::kPcVerifyFailedAt) + "0100");
  EXPECT_TRUE(station.LinkFailed);
}

// While auto-programming, the chip sum is compared with the buffer's; a sum that never came
// is no verdict on the chip, even when the buffer's sum happens to be 0.
class ChipSumWhileProgrammingTest : public ::testing::Test, public test::ScriptedStation {};

TEST_F(ChipSumWhileProgrammingTest, ComparesOnlyASumThatCame) {
  station.AutoProgramming = true;
  // A one-address range at 0 whose buffer byte is 0, so the buffer's sum is 0.
  station.Range = {0, 0};
  station.CodeBuffer[0] = 0x00;
  struct Case {
    std::string reply;  // after the link-up's "OK": the first reply and the sum
    std::string status;
    bool failed;
  };
  const Case cases[] = {
      {"OK" + std::string(2, '\0'), text::kChipSumMatches, false},
      {std::string("OK\0\x01", 4), text::kChipSumDiffers, true},
      {"OK", std::string(text::kChipSumResult) + "XXXX", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // "OK" is prepended for the link-up before each case's reply.
    peer.AlwaysAnswer(test::ToBytes("OK" + c.reply));
    ChipChecksum(ctx);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.LinkFailed, c.failed);
  }
}

}  // namespace
}  // namespace kvl
