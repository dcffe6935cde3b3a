// The scrambled command block exchange, the link-up around it, ranged reads and the
// voltage-fault report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/link_texts.h"
#include "link/scramble.h"
#include "link_fixture.h"
#include "support/writer_peer.h"

namespace kvl::test {
namespace {

using ::testing::HasSubstr;

// AddKey adds each key byte modulo 256 and SubtractKey subtracts it modulo 256. The second half
// checks the downward wrap: 0x25 - 0x35 is -0x10, which becomes 0xF0.
TEST(ScrambleTest, KeyArithmeticWrapsBothWays) {
  WireBlock block{};
  block[0] = 0xF0;
  // 'Q' is 0x51: 0xF0 + 0x51 wraps to 0x41.
  EXPECT_EQ(AddKey(block, ScrambleKeySend)[0], 0x41);
  WireBlock wrapped{};
  wrapped[0] = 0x25;
  // A hand-made key the length of a command block; only its first byte matters to the one byte
  // checked.
  std::string key(CommandBlock::kSize, '\0');
  key[0] = '5';  // 0x35
  EXPECT_EQ(SubtractKey(wrapped, key)[0], 0xF0);
}

// Adding a key to an all-zero block leaves each byte equal to the key byte, so the block goes out
// spelling the key's first 40 characters. The comparison also fixes the wire block at exactly 40
// bytes.
TEST(ScrambleTest, ZeroBlockGoesOutAsTheFirstFortyKeyBytes) {
  WireBlock zero{};
  WireBlock sent = AddKey(zero, ScrambleKeySend);
  WireBlock echo = AddKey(zero, ScrambleKeyEcho);
  EXPECT_EQ(std::string(sent.begin(), sent.end()), ScrambleKeySend.substr(0, 40));
  EXPECT_EQ(std::string(echo.begin(), echo.end()), ScrambleKeyEcho.substr(0, 40));
}

// Every exchange here sends the same block: filled with 0x55, signed, operation 1. The writer peer
// answers each block written to the port.
class ExchangeTest : public LinkTest {
 protected:
  ExchangeTest() {
    station.Block.Fill(0x55);
    station.Block.WriteSignature();
    station.Block.SetOperation(1);
  }
  // The base class is constructed before this member, so `port` already points at the scripted
  // port.
  WriterPeer peer{*port};
};

// A good link-up leaves its mark on the port and the station. The writer's last block descrambles
// back to the station's block, and RTS is cleared once. The port is purged at least once and ends
// on the linked timeouts. No status text is shown.
TEST_F(ExchangeTest, LinkUpSucceedsAgainstACorrectEcho) {
  ASSERT_TRUE(link.LinkUp());
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(peer.blocks.back(), station.Block.Bytes());
  EXPECT_EQ(port->rtsClears, 1);
  EXPECT_GE(port->purges, 1);
  EXPECT_EQ(port->timeoutsApplied.back(), timeouts::kLinked);
  EXPECT_TRUE(op.statuses.empty());
}

// Each case corrupts one byte of the echo, at one end of the block or the other. Either is enough
// to fail the link-up, and the failure must leave the station's block as it was.
TEST_F(ExchangeTest, EchoFailuresReportTheBusyWriterAndArmTheTimer) {
  struct Case {
    const char* name;
    std::function<void(WireBlock&)> doctor;
  } cases[] = {
      {"last byte differs", [](WireBlock& e) { e[39] ^= 1; }},
      {"first byte differs", [](WireBlock& e) { e[0] += 1; }},
  };
  for (const auto& c : cases) {
    peer.doctorEcho = c.doctor;
    // Reset before each case, so the checks see what this link-up did and not what the previous
    // case left behind.
    station.FailureCountArmed = true;
    station.RetryTimerArmed = false;
    const auto before = station.Block.Bytes();
    EXPECT_FALSE(link.LinkUp()) << c.name;
    EXPECT_TRUE(station.LinkFailed) << c.name;
    EXPECT_TRUE(station.RetryTimerArmed) << c.name;
    EXPECT_FALSE(station.FailureCountArmed) << c.name;
    EXPECT_EQ(op.LastStatus(), text::kWriterBusy) << c.name;
    EXPECT_EQ(station.Block.Bytes(), before) << c.name;
  }
}

TEST_F(ExchangeTest, MissingOrShortEchoIsABusyWriter) {
  // With no handler, nothing answers, so no echo arrives at all; this is reported the same way as
  // a wrong echo.
  port->onWrite = nullptr;  // nobody answers
  EXPECT_FALSE(link.LinkUp());
  EXPECT_EQ(op.LastStatus(), text::kWriterBusy);
  EXPECT_TRUE(station.RetryTimerArmed);
}

// Only the two bytes after the echo decide the outcome: "OKXYZ" passes, while "NO", a lone "O" or
// nothing all report a locked writer.
TEST_F(ExchangeTest, RepliesAfterTheEcho) {
  struct Case {
    Bytes after;
    bool ok;
  } cases[] = {
      {ToBytes("OK"), true},
      {ToBytes("OKXYZ"), true},
      {ToBytes("NO"), false},
      {ToBytes("O"), false},
      {Bytes{}, false},
  };
  for (const auto& c : cases) {
    peer.AlwaysAnswer(c.after);
    // Cleared so that LastStatus comes from this case.
    op.statuses.clear();
    EXPECT_EQ(link.LinkUp(), c.ok) << std::string(c.after.begin(), c.after.end());
    EXPECT_EQ(station.LinkFailed.load(), !c.ok);
    if (!c.ok) {
      EXPECT_EQ(op.LastStatus(), text::kWriterLocked);
    }
  }
}

// A port that refuses its queues fails before anything is written. It raises one warning box and
// shows two status lines: the hardware error, then the fixture's port "COM3" named as lost.
TEST_F(ExchangeTest, PortRefusingItsQueuesIsAHardwareError) {
  port->setupQueuesFails = true;
  // Set beforehand, so the test shows that the failure clears them.
  station.PortStarted = true;
  station.WriterFound = true;
  EXPECT_FALSE(link.LinkUp());
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kPortRefused);
  EXPECT_EQ(op.boxes[0].caption, "警告");
  EXPECT_EQ(op.boxes[0].icon, Icon::kWarning);
  // The hardware-error text, then the port named as lost.
  ASSERT_GE(op.statuses.size(), 2u);
  EXPECT_EQ(op.statuses[op.statuses.size() - 2], text::kPortHardwareError);
  EXPECT_EQ(op.LastStatus(), text::PortLost("COM3"));
  EXPECT_FALSE(station.PortStarted);
  EXPECT_FALSE(station.WriterFound);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_TRUE(port->writes.empty());
}

// While DSR stays on, the link-up waits at least 1000 ms of virtual time for it, then gives up
// without writing.
TEST_F(ExchangeTest, WriterHoldingDsrIsBusy) {
  port->dsrOn = true;
  EXPECT_FALSE(link.LinkUp());
  EXPECT_EQ(op.LastStatus(), text::kWriterBusyDsr);
  EXPECT_TRUE(port->writes.empty());
  EXPECT_GE(ElapsedMs(), 1000);
}

// A vanished device ends the attempt in under 100 virtual milliseconds, instead of waiting out
// timeouts.
TEST_F(ExchangeTest, VanishedDeviceEndsTheLinkUpAtOnce) {
  port->deviceGone = true;
  EXPECT_FALSE(link.LinkUp());
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_LT(ElapsedMs(), 100);
}

// Ranged reads: the writer answers a token, then the data, then its 16-bit sum.
class ReadRangeTest : public ExchangeTest {
 protected:
  // The reply is "OK" for the echo check, then the token, the data, and the sum high byte first;
  // for example, a sum of 0x1234 goes out as 0x12, 0x34.
  void WriterSends(const Bytes& data, std::uint16_t sum, const std::string& token = "OK") {
    Bytes after = ToBytes("OK" + token);
    after.insert(after.end(), data.begin(), data.end());
    after.push_back(static_cast<std::uint8_t>(sum >> 8));
    after.push_back(static_cast<std::uint8_t>(sum));
    peer.AlwaysAnswer(after);
  }
};

// The 0x124 bytes cycle 0xFF down to 0xF9 and total 73589. Only its low 16 bits, 8053, are sent,
// so the read must compare sums modulo 65536. The inclusive range 0x100 to 0x223 is also 0x124
// bytes. Byte 5 of the block sent carries the operation code 3.
TEST_F(ReadRangeTest, FillsTheDestinationAndChecksTheSumModulo65536) {
  Bytes data(0x124, 0);
  std::uint32_t total = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<std::uint8_t>(0xFF - (i % 7));
    total += data[i];
  }
  ASSERT_GT(total, 0xFFFFu);
  WriterSends(data, static_cast<std::uint16_t>(total));
  Bytes destination(data.size());
  link.ReadRange(3, destination.data(), destination.size(), 0x100, 0x223);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(destination, data);
  EXPECT_EQ(peer.blocks.back()[5], 3);
  EXPECT_EQ(station.Block.Start(), 0x100u);
  EXPECT_EQ(station.Block.End(), 0x223u);
}

TEST_F(ReadRangeTest, WrongSumOrShortDataIsAReadError) {
  // Sixteen ones sum to 16, but 15 is sent.
  WriterSends(Bytes(16, 1), 15);
  Bytes destination(16);
  link.ReadRange(16, destination.data(), destination.size(), 0, 15);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::kDataReadError);

  Bytes shortData = ToBytes("OKOK");
  shortData.resize(shortData.size() + 10, 1);  // six bytes short, no sum
  peer.AlwaysAnswer(shortData);
  link.ReadRange(16, destination.data(), destination.size(), 0, 15);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::kDataReadError);
}

// The range is inclusive: 0x10 to 0x1F is 16 bytes and fits the destination. 0x10 to 0x20 is 17
// bytes; it is refused with a captionless box before anything is sent.
TEST_F(ReadRangeTest, RangeMustFitTheDestination) {
  Bytes destination(16);
  WriterSends(Bytes(16, 2), 32);
  link.ReadRange(3, destination.data(), destination.size(), 0x10, 0x1F);  // exactly 16
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_TRUE(op.boxes.empty());

  // Cleared so the final check shows that the oversized request wrote nothing.
  port->writes.clear();
  link.ReadRange(3, destination.data(), destination.size(), 0x10, 0x20);  // one more
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kRangeTooLarge);
  EXPECT_EQ(op.boxes[0].caption, "");
  EXPECT_TRUE(port->writes.empty());
}

// An "EV" token in place of data shows a box captioned with two spaces between its characters,
// plus a status line. The destination keeps its 0x77 fill.
TEST_F(ReadRangeTest, VoltageFaultIsReportedWithBoxAndStatus) {
  peer.AlwaysAnswer(ToBytes("OKEV"));
  Bytes destination(16, 0x77);
  link.ReadRange(16, destination.data(), destination.size(), 0, 15);
  EXPECT_TRUE(station.LinkFailed);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kVoltageFault);
  EXPECT_EQ(op.boxes[0].caption, "警  告");
  EXPECT_EQ(op.LastStatus(), text::kVoltageFaultStatus);
  EXPECT_EQ(destination, Bytes(16, 0x77));
}

}  // namespace
}  // namespace kvl::test
