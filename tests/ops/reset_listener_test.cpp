/*
 * Tests the listener that watches an idle port for the writer's reset announcement. On the exact
 * text KVL20ARESET, the station's code is marked as not downloaded and its buffer is erased. The
 * listener then shows the reset status, refreshes the command block once and reloads the fields
 * through a configuration read with code 37. Any other input, a missing port, a port that fails
 * queue setup, or a busy station leads to none of this. Each test calls StartListener and then
 * WaitIdle, so the run has finished before anything is checked.
 */
#include "link/reset_listener.h"

#include <gtest/gtest.h>

#include "app/panel.h"
#include "app/writer_session.h"
#include "scripted_opener.h"
#include "station/control_ids.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

using test::ToBytes;

const char* const kResetText =
    "OK,检测到 KVL-V2.0A 已复位!请点击[下载文件代码]按钮以刷新编程器内存代码";

class ResetListenerTest : public ::testing::Test {
 protected:
  ResetListenerTest() {
    auto port = std::make_unique<test::PeerPort>(clock, "COM1");
    port_ = port.get();
    station.Port = std::move(port);
    station.PortStarted = true;
    station.CodeDownloaded = true;
    // A marker byte shows whether the listener erased the buffer.
    station.CodeBuffer[0x100] = 0x12;
    WindowHooks hooks;
    // Counts the refreshes instead of rebuilding a block.
    hooks.RefreshCommandBlock = [this] { ++refreshes; };
    session.SetHooks(hooks);
  }

  VirtualClock clock;
  Station station;
  Panel panel;
  test::RecordingOperator op;
  test::ScriptedOpener opener{clock};
  WriterSession session{station, panel, op, clock, opener};
  test::PeerPort* port_ = nullptr;
  int refreshes = 0;
};

TEST_F(ResetListenerTest, AnnouncementWhileIdleResetsThePcSideAndReloadsTheFields) {
  port_->Feed("KVL20ARESET");
  // The answer to the configuration read. Its last value, 9, reappears in the success-count box.
  port_->peer.answers.push_back(test::ConfigurationAnswer(0x01, 0x00, 0x00, 9));
  session.StartListener();
  session.WaitIdle();

  EXPECT_TRUE(station.WriterFound);
  EXPECT_FALSE(station.CodeDownloaded);
  EXPECT_EQ(station.CodeBuffer[0x100], kErased);
  EXPECT_EQ(op.statuses.at(0), kResetText);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(panel.Text(id::kSuccessCount), "9");
  ASSERT_EQ(port_->peer.blocks.size(), 1u);
  EXPECT_EQ(port_->peer.blocks[0][CommandBlock::kOperationAt], 37);
  EXPECT_FALSE(station.LinkFailed) << "the configuration read linked up";
}

TEST_F(ResetListenerTest, AnythingButTheWholeAnnouncementIsNoise) {
  for (bool failedBefore : {false, true}) {
    // The near misses are truncated, with an extra letter, lowercase, empty and unrelated, and
    // each is tried with LinkFailed both clear and set. None may change either flag.
    for (const char* noise : {"KVL20ARESE", "KVL20ARESEX", "kvl20areset", "", "OK"}) {
      station.LinkFailed = failedBefore;
      port_->Feed(noise);
      session.StartListener();
      session.WaitIdle();
      EXPECT_EQ(station.LinkFailed, failedBefore) << noise;
      EXPECT_TRUE(station.CodeDownloaded) << noise;
      // Unread bytes would prefix the next noise, so the port is drained before the next case.
      while (port_->Pending() > 0) {  // drop what the run left unread
        std::uint8_t b;
        port_->Read(&b, 1);
      }
    }
  }
  EXPECT_EQ(station.CodeBuffer[0x100], 0x12);
  EXPECT_TRUE(op.statuses.empty());
  EXPECT_EQ(refreshes, 0);
  EXPECT_TRUE(port_->peer.blocks.empty());
}

TEST_F(ResetListenerTest, NoPortNoAction) {
  station.Port.reset();
  station.LinkFailed = true;
  session.StartListener();
  session.WaitIdle();
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_TRUE(op.statuses.empty());
  EXPECT_TRUE(station.CodeDownloaded);
}

TEST_F(ResetListenerTest, APortRefusingItsQueuesIsClosed) {
  port_->setupQueuesFails = true;
  session.StartListener();
  session.WaitIdle();
  // The station's port is dropped, and no status is shown.
  EXPECT_EQ(station.Port, nullptr);
  EXPECT_TRUE(op.statuses.empty());
}

TEST_F(ResetListenerTest, NoRunWhileBusy) {
  port_->Feed("KVL20ARESET");
  station.BusyFlag = true;
  session.StartListener();
  session.WaitIdle();
  // While busy the listener reads nothing, so all 11 bytes of the announcement stay in the port.
  EXPECT_EQ(port_->Pending(), 11u);
  EXPECT_TRUE(station.CodeDownloaded);
}

}  // namespace
}  // namespace kvl
