// Byte-level behaviour of the link primitives against a scripted port on the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "link/link_texts.h"
#include "link/reply_token.h"
#include "link_fixture.h"

namespace kvl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::HasSubstr;

// Byte count of each write call, in order, to show how a block was split.
std::vector<std::size_t> WriteSizes(const ScriptedPort& port) {
  std::vector<std::size_t> sizes;
  for (const auto& w : port.writes) sizes.push_back(w.size());
  return sizes;
}

// 40 bytes go out as 13 writes of 3 and one write of 1, in order, under the write timeouts.
TEST_F(LinkTest, WriteBlockSendsPiecesOfAtMostThreeBytes) {
  Bytes data(40);
  std::iota(data.begin(), data.end(), std::uint8_t{0});
  EXPECT_EQ(link.WriteBlock(data.data(), data.size()), 40u);
  std::vector<std::size_t> expected(13, 3);
  expected.push_back(1);
  EXPECT_EQ(WriteSizes(*port), expected);
  EXPECT_EQ(port->AllWritten(), data);
  EXPECT_EQ(port->timeoutsApplied.back(), timeouts::kWrite);
  EXPECT_FALSE(station.LinkFailed);
}

// The port takes at most 2 bytes a call and accepts nothing on the first three calls. WriteBlock
// retries the empty writes and still delivers all 7 bytes without failing.
TEST_F(LinkTest, WriteBlockContinuesAfterShortWrites) {
  port->maxBytesPerWrite = 2;
  port->zeroWritesLeft = 3;
  Bytes data(7, 0xA5);
  EXPECT_EQ(link.WriteBlock(data.data(), data.size()), 7u);
  EXPECT_EQ(port->AllWritten(), data);
  EXPECT_FALSE(station.LinkFailed);
}

// A port that never accepts a byte gets exactly kWriteStallLimit attempts. Then WriteBlock returns
// 0, fails the link and names the port.
TEST_F(LinkTest, WriteBlockGivesUpOnAStalledPortAndNamesIt) {
  port->zeroWritesLeft = 1'000'000;
  Bytes data(6, 1);
  EXPECT_EQ(link.WriteBlock(data.data(), data.size()), 0u);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(port->writes.size(), static_cast<std::size_t>(Link::kWriteStallLimit));
  EXPECT_THAT(op.LastStatus(), HasSubstr("COM3"));
}

// 1000 bytes are requested as 3 × 256 + 232.
TEST_F(LinkTest, ReadBlockReadsPiecesOfAtMost256Bytes) {
  port->Feed(Bytes(1000, 0x11));
  Bytes buffer(1000);
  EXPECT_EQ(link.ReadBlock(buffer.data(), buffer.size()), 1000u);
  EXPECT_THAT(port->readRequests, ElementsAre(256, 256, 256, 232));
  EXPECT_EQ(port->timeoutsApplied.back(), timeouts::kBulkRead);
  EXPECT_FALSE(station.LinkFailed);
}

// The first empty read ends ReadBlock: the second 256-byte request finds silence, and the 744
// bytes behind it are never read. The result is a short count and a failed link.
TEST_F(LinkTest, ReadBlockStopsAtTheFirstEmptyRead) {
  port->Feed(Bytes(256, 0x22));
  port->FeedSilence();
  port->Feed(Bytes(744, 0x33));
  Bytes buffer(1000);
  EXPECT_EQ(link.ReadBlock(buffer.data(), buffer.size()), 256u);
  EXPECT_THAT(port->readRequests, ElementsAre(256, 256));
  EXPECT_TRUE(station.LinkFailed);
}

// A gone device costs at most one read request, and the status names the port.
TEST_F(LinkTest, ReadBlockEndsAtOnceWhenTheDeviceIsGone) {
  port->deviceGone = true;
  Bytes buffer(1000);
  EXPECT_EQ(link.ReadBlock(buffer.data(), buffer.size()), 0u);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_LE(port->readRequests.size(), 1u);
  EXPECT_THAT(op.LastStatus(), HasSubstr("COM3"));
}

// A reply shorter than asked for does not fail the link. The rest of the buffer is zero-filled,
// and a lone "O" classifies as neither OK nor any other token.
TEST_F(LinkTest, ReplyOfOnlyTheLetterOIsNotOk) {
  port->SetTimeouts(timeouts::kLinked);
  port->Feed("O");
  std::uint8_t buffer[100];
  link.ReadReply(buffer, sizeof buffer, 2, 10);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(buffer[0], 'O');
  EXPECT_THAT(Bytes(buffer + 1, buffer + sizeof buffer), Each(0));
  EXPECT_FALSE(ReplyIs(buffer, "OK"));
  EXPECT_EQ(ClassifyReply(buffer), ReplyToken::kOther);
}

// Only two bytes are read per reply, so "OKAY" counts as OK and leaves "AY" waiting. Lowercase
// "ok" and "K" followed by a zero byte are other.
TEST_F(LinkTest, ReplyTokensCompareWithTheirTerminatingZero) {
  struct Case {
    std::string wire;
    ReplyToken token;
  } cases[] = {{"OK", ReplyToken::kOk},          {"OKAY", ReplyToken::kOk},
               {"NO", ReplyToken::kNo},          {"EV", ReplyToken::kVoltageFault},
               {"ET", ReplyToken::kTimedOut},    {"ok", ReplyToken::kOther},
               {std::string("K\0", 2), ReplyToken::kOther}};
  for (const auto& c : cases) {
    port->Feed(c.wire);
    std::uint8_t buffer[16];
    link.ReadReply(buffer, sizeof buffer, 2, 10);
    EXPECT_EQ(ClassifyReply(buffer), c.token) << c.wire;
    while (port->Pending() > 0) link.ReadReply(buffer, sizeof buffer, 1, 1);  // drop the rest
  }
}

// With nothing arriving, all 50 attempts are made, one read each. Under the linked timeouts each
// costs 18 virtual ms, 900 ms in all.
TEST_F(LinkTest, SilentReplyWaitsOutEveryAttemptAndFails) {
  port->SetTimeouts(timeouts::kLinked);
  std::uint8_t buffer[8];
  link.ReadReply(buffer, sizeof buffer, 2, 50);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(port->readRequests.size(), 50u);
  EXPECT_EQ(ElapsedMs(), 50 * 18);
}

// Bytes arrive most significant first. A read with nothing fed returns 0 and fails the link.
TEST_F(LinkTest, WordsAreBigEndianAndZeroOnFailure) {
  port->Feed(Bytes{0x12, 0x34});
  EXPECT_EQ(link.ReadWord16(), 0x1234);
  port->Feed(Bytes{0xAB, 0xCD, 0xEF});
  EXPECT_EQ(link.ReadWord24(), 0xABCDEFu);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(link.ReadWord16(), 0);
  EXPECT_TRUE(station.LinkFailed);
}

// With DSR off, one poll and 1 ms are enough. With DSR on, the full 1000 ms passes before false,
// and a zero wait returns false.
TEST_F(LinkTest, WaitWriterReadyPollsDsr) {
  EXPECT_TRUE(link.WaitWriterReady(1000));
  EXPECT_EQ(port->dsrPolls, 1);
  EXPECT_EQ(ElapsedMs(), 1);

  port->dsrOn = true;
  EXPECT_FALSE(link.WaitWriterReady(1000));
  EXPECT_EQ(ElapsedMs(), 1 + 1000);
  EXPECT_FALSE(link.WaitWriterReady(0));
}

// Five failed clears are recovered from. kClearAttempts failures exhaust the retries, fail the
// link and report the port lost.
TEST_F(LinkTest, ErrorClearingIsRetriedButBounded) {
  port->clearErrorsFailuresLeft = 5;
  EXPECT_TRUE(link.ClearLineErrors());
  EXPECT_FALSE(station.LinkFailed);

  port->clearErrorsFailuresLeft = Link::kClearAttempts;
  EXPECT_FALSE(link.ClearLineErrors());
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::PortLost("COM3"));
}

// Once the port is lost, its status appears exactly once. A caller's later failure text does not
// replace it as the last status.
TEST_F(LinkTest, ALostPortIsShownOnceAndStaysTheLastWord) {
  station.Block.Fill(0x55);
  port->onWrite = [this](const Bytes&) { port->deviceGone = true; };  // unplugged mid-block
  EXPECT_FALSE(link.LinkUp());
  EXPECT_TRUE(link.PortLost());
  link.Fail("保存文件失败,磁盘空间可能不足或指定的目标文件写保护.");  // what a caller would add
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::PortLost("COM3"));
  EXPECT_EQ(std::count(op.statuses.begin(), op.statuses.end(), text::PortLost("COM3")), 1);
}

}  // namespace
}  // namespace kvl::test
