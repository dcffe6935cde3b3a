// Programming from the writer's memory (18) and with code streamed from the PC (40).
#include <gtest/gtest.h>

#include "link/link_texts.h"
#include "ops/ops_sim_fixture.h"
#include "ops/ops_texts.h"
#include "ops/programming.h"
#include "support/block_peer.h"
#include "support/scripted_station.h"

namespace kvl {
namespace {

using test::Bytes;

class ProgrammingTest : public test::OpsSimTest {
 protected:
  ProgrammingTest() { PutCodeEverywhere(code, 0); }
  // The cells of a 64 KiB chip that holds bytes from address 0.
  static Bytes ChipHolding(const Bytes& bytes) {
    Bytes cells(64 * 1024, 0xFF);
    std::copy(bytes.begin(), bytes.end(), cells.begin());
    return cells;
  }
  const Bytes code = test::Pattern(0x1000, 41);
};

TEST_F(ProgrammingTest, FromMemoryProgramsTheRangeAndReportsProgress) {
  Run(kProgramFromMemoryCode);
  EXPECT_EQ(op.LastStatus(), text::kProgrammed);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(writer.SocketChip().cells, ChipHolding(code));
  EXPECT_EQ(op.statuses[1], std::string(text::kProgramming) + ",  地址: 003FF");
  EXPECT_EQ(op.progress.back().stage, "program");
  EXPECT_EQ(op.progress.back().done, 0x1000u);
}

TEST_F(ProgrammingTest, FromMemoryFailures) {
  // One address: no progress, straight to the verdict.
  SetRange(0x20, 0x20);
  ProgramFromMemory(ctx, kProgramFromMemoryCode);
  EXPECT_EQ(op.LastStatus(), text::kProgrammed);
  EXPECT_TRUE(op.progress.empty());

  // A write-protected chip takes nothing: the verdict is "NO".
  SetRange(0, 0xFFF);
  writer.WithState([](WriterState& s) { s.socket.writeProtected = true; });
  ProgramFromMemory(ctx, kProgramFromMemoryCode);
  EXPECT_EQ(op.LastStatus(), text::kProgrammingSumError);
  EXPECT_TRUE(station.LinkFailed);

  // No chip: no progress comes.
  writer.RemoveChip();
  ProgramFromMemory(ctx, kProgramFromMemoryCode);
  EXPECT_EQ(op.LastStatus(), text::kProgrammingNoProgress);
  EXPECT_TRUE(station.LinkFailed);

  writer.InsertChip(ChipKind::kMtp);
  writer.InjectFault(Fault::kVoltage);
  ProgramFromMemory(ctx, kProgramFromMemoryCode);
  EXPECT_EQ(op.LastStatus(), text::kVoltageFaultStatus);
  EXPECT_EQ(op.boxes.back().text, text::kVoltageFault);
}

TEST_F(ProgrammingTest, DirectStreamsThePcsCodeKeyedByTheProductCode) {
  writer.WithState([](WriterState& s) {
    s.eeprom.productCode = {9, 8, 7, 6, 5, 4, 3, 2};
    std::fill(s.memory.begin(), s.memory.end(), 0x00);
  });
  Run(kProgramDirectCode);
  EXPECT_EQ(Codes(), (std::vector<int>{42, 40}));
  EXPECT_EQ(op.LastStatus(), text::kProgrammed);
  EXPECT_EQ(writer.SocketChip().cells, ChipHolding(code));
  EXPECT_EQ(op.progress.back().done, 0x1000u);
}

TEST_F(ProgrammingTest, DirectFailures) {
  writer.InjectFault(Fault::kWrongSum);
  ProgramDirect(ctx);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kStreamSumWrong);
  EXPECT_EQ(op.boxes[0].caption, "警 告");
  EXPECT_EQ(op.LastStatus(), text::kProgrammingSumError);
  EXPECT_TRUE(station.LinkFailed);

  writer.InjectFault(Fault::kVoltage);
  ProgramDirect(ctx);
  EXPECT_EQ(op.LastStatus(), text::kVoltageFaultStatus);
  EXPECT_TRUE(station.LinkFailed);

  // A writer that cannot be reached for code 40 is a link fault.
  station.FailureCountArmed = true;
  station.RetryTimerArmed = false;
  faultPort->faults[40] = Fault::kGarbledEcho;
  ProgramDirect(ctx);
  EXPECT_EQ(op.LastStatus(), text::kWriterBusy);
  EXPECT_FALSE(station.FailureCountArmed);
  EXPECT_TRUE(station.RetryTimerArmed);
  EXPECT_TRUE(station.LinkFailed);
}

// The direct stream byte-exact on a scripted writer.
class DirectStreamTest : public ::testing::Test, public test::ScriptedStation {
 protected:
  DirectStreamTest() {
    for (std::size_t a = 0; a < 0x100; ++a) station.CodeBuffer[a] = static_cast<std::uint8_t>(a);
    // Product code, then for 40: link "OK", first reply "OK", verdict "OK".
    blockPeer.answers = {test::Cat({test::ToBytes("OK"), test::Raw({1, 2, 3, 4, 5, 6, 7, 8})}),
                         test::ToBytes("OKOKOK")};
  }
  // The stream's bytes: everything written after the second command block.
  Bytes Stream() const {
    const Bytes all = port->AllWritten();
    return Bytes(all.begin() + 2 * CommandBlock::kSize, all.end());
  }
  test::BlockPeer blockPeer{*port};
};

TEST_F(DirectStreamTest, EightByteWritesTheLastRunningPastTheEnd) {
  station.Range = {0, 12};
  ProgramDirect(ctx);
  EXPECT_EQ(op.LastStatus(), text::kProgrammed);
  const Bytes stream = Stream();
  ASSERT_EQ(stream.size(), 16u);
  for (std::uint32_t a = 0; a < 13; ++a) {
    EXPECT_EQ(stream[a], a ^ (a % 8 + 1)) << a;
  }
  EXPECT_EQ(Bytes(stream.begin() + 13, stream.end()), Bytes(3, 0xFF));
}

TEST_F(DirectStreamTest, ProgressTextEvery128Bytes) {
  station.Range = {0, 0x87};
  ProgramDirect(ctx);
  const std::string progress = std::string(text::kProgramming) + ", 地址: 0080";
  EXPECT_EQ(std::count(op.statuses.begin(), op.statuses.end(), progress), 1);
  EXPECT_EQ(op.statuses.size(), 3u);  // working text, one progress text, the verdict
}

}  // namespace
}  // namespace kvl
