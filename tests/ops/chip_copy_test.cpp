// Copying a chip or the master chip into programmer memory (14, 26) against the virtual
// writer: on the writer, and in debug mode into the PC's buffer.
#include <gtest/gtest.h>

#include "code/hex_text.h"
#include "config/config_texts.h"
#include "ops/chip_copy.h"
#include "ops/ops_sim_fixture.h"
#include "ops/ops_texts.h"

namespace kvl {
namespace {

using test::Bytes;

class ChipCopyTest : public test::OpsSimTest {
 protected:
  // The socket chip holds seed 31 and the master chip seed 32, so each copy can be told apart by
  // its source.
  ChipCopyTest() {
    SetChipCells(0, chipCode);
    writer.WithState([this](WriterState& s) {
      std::copy(masterCode.begin(), masterCode.end(), s.master.cells.begin());
    });
    SetRange(0, 0x1FFF);
    // The PC's buffer holds something else: the copy must not be judged by it.
    std::fill(station.CodeBuffer.begin(), station.CodeBuffer.begin() + 0x2000, 0x11);
  }
  // Queues one empty password answer per expected dialog, two by default; the master copy asks
  // twice.
  void Copy(std::uint8_t code, int passwords = 2) {
    for (int i = 0; i < passwords; ++i) op.passwordAnswers.push_back("");
    Run(code);
  }
  std::string SumOf(const Bytes& b) { return FormatHex(test::Sum16(b), 4); }

  const Bytes chipCode = test::Pattern(0x2000, 31);
  const Bytes masterCode = test::Pattern(0x2000, 32);
};

TEST_F(ChipCopyTest, TheWriterCopiesTheChipAndReportsItsChecksum) {
  station.CodeDownloaded = false;
  Copy(kCopyChipCode);
  EXPECT_EQ(op.passwordDialogs, 1);
  // One password dialog, then a yes/no box, then the copy itself.
  EXPECT_EQ(Codes(), (std::vector<int>{29, 20, 14}));
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kCopyQuestion);
  EXPECT_EQ(op.boxes[0].caption, "警 告");
  EXPECT_EQ(op.boxes[0].buttons, Buttons::kYesNo);
  EXPECT_EQ(writer.Memory(0, 0x2000), chipCode);
  EXPECT_EQ(op.LastStatus(), text::kCopySumResult + SumOf(chipCode));
  EXPECT_EQ(controls.Text(id::kChecksum), SumOf(chipCode));
  // The writer's memory now holds the chip's code: it counts as downloaded and as rewritten.
  EXPECT_TRUE(station.MemoryRewritten);
  EXPECT_TRUE(station.CodeDownloaded);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(op.progress.back().stage, "copy");
  EXPECT_EQ(op.progress.back().done, 0x2000u);
}

TEST_F(ChipCopyTest, TheMasterChipAsksForThePasswordTwice) {
  Copy(kCopyMasterChipCode);
  EXPECT_EQ(op.passwordDialogs, 2);
  // Two password checks before the copy.
  EXPECT_EQ(Codes(), (std::vector<int>{29, 29, 20, 26}));
  EXPECT_EQ(writer.Memory(0, 0x2000), masterCode);
  EXPECT_EQ(controls.Text(id::kChecksum), SumOf(masterCode));
}

TEST_F(ChipCopyTest, DeclinedOrRefusedCopiesChangeNothing) {
  station.CodeDownloaded = true;
  // Declining after the first password sends nothing more and keeps the earlier download.
  op.answers.push_back(Answer::kNo);
  Copy(kCopyMasterChipCode);
  EXPECT_EQ(op.LastStatus(), text::kOperationAborted);
  EXPECT_EQ(op.passwordDialogs, 1);
  EXPECT_EQ(Codes(), std::vector<int>{29});

  // With a password on the writer, the empty answer is refused after the first check, and no state
  // changes.
  writer.WithState([](WriterState& s) { s.eeprom.password = {'s', 'e', 'c', 'r', 'e', 't'}; });
  Copy(kCopyChipCode);
  EXPECT_EQ(op.LastStatus(), text::kPasswordRefused);
  EXPECT_EQ(Codes(), (std::vector<int>{29, 29}));
  EXPECT_FALSE(station.MemoryRewritten);
  EXPECT_TRUE(station.CodeDownloaded);
}

TEST_F(ChipCopyTest, ARangeWithoutProgressFailsUnlessItEndsAtZero) {
  // A one-address range away from 0 gives no sum and fails, and nothing counts as downloaded.
  SetRange(0x10, 0x10);
  Copy(kCopyChipCode);
  EXPECT_EQ(op.LastStatus(), std::string(text::kCopySumResult) + "XXXX");
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_FALSE(station.CodeDownloaded);

  SetRange(0, 0);
  Copy(kCopyChipCode);
  // Range {0, 0} succeeds with the sum of a single byte, chipCode[0], in four hex digits.
  EXPECT_EQ(op.LastStatus(), text::kCopySumResult + FormatHex(chipCode[0], 4));
  EXPECT_TRUE(station.CodeDownloaded);
}

TEST_F(ChipCopyTest, DebugModeReadsTheChipIntoTheBufferIn32Blocks) {
  DebugMode(true);
  station.MemoryRewritten = true;
  Copy(kCopyChipCode);
  const std::vector<int> sent = Codes();
  // 0x2000 bytes in 256-byte blocks is 32 reads of code 16, after one password check: 33 commands.
  ASSERT_EQ(sent.size(), 33u);
  EXPECT_EQ(sent[0], 29);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 16), 32);
  EXPECT_EQ(op.boxes[0].text, text::kCopyQuestionDebug);
  EXPECT_EQ(Bytes(station.CodeBuffer.begin(), station.CodeBuffer.begin() + 0x2000), chipCode);
  EXPECT_EQ(op.LastStatus(), text::kCopySumResult + SumOf(chipCode));
  EXPECT_EQ(controls.Text(id::kChecksum), SumOf(chipCode));
  EXPECT_EQ(station.CheckedRange, (AddressRange{0, 0x1FFF}));
  EXPECT_TRUE(station.CodeDownloaded);
  // A debug copy fills only the buffer, so the rewritten mark is cleared and the writer's memory
  // stays 0xFF.
  EXPECT_FALSE(station.MemoryRewritten);
  EXPECT_EQ(writer.Memory(0, 4), Bytes(4, 0xFF)) << "the writer's memory is left alone";
}

TEST_F(ChipCopyTest, DebugModeMasterCopyReadsTheMasterChip) {
  DebugMode(true);
  SetRange(0, 0x2FF);
  Copy(kCopyMasterChipCode);
  EXPECT_EQ(op.passwordDialogs, 2);
  // 0x300 bytes are three 256-byte reads of the master chip, after two password checks.
  EXPECT_EQ(Codes(), (std::vector<int>{29, 29, 22, 22, 22}));
  EXPECT_EQ(Bytes(station.CodeBuffer.begin(), station.CodeBuffer.begin() + 0x300),
            Bytes(masterCode.begin(), masterCode.begin() + 0x300));
}

TEST_F(ChipCopyTest, DebugModeBlockFailureKeepsWhatWasRead) {
  DebugMode(true);
  station.CodeDownloaded = false;
  // The first block's sum is wrong, so reading stops after one code 16 and nothing counts as
  // downloaded.
  faultPort->faults[16] = Fault::kWrongSum;  // the first block's sum is wrong
  SetRange(0, 0x1FF);
  Copy(kCopyChipCode);
  EXPECT_EQ(op.LastStatus(), std::string(text::kCopySumResult) + "XXXX");
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_FALSE(station.CodeDownloaded);
  EXPECT_EQ(Codes(), (std::vector<int>{29, 16}));
}

}  // namespace
}  // namespace kvl
