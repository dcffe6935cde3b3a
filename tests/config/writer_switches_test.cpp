// The writer lock and the buzzer: the check box put back when the lock is not changed, the
// question before the buzzer goes off, and what each sends.
#include "config/buzzer.h"
#include "config/config_texts.h"
#include "config/offline_texts.h"
#include "config/writer_lock.h"
#include "offline_fixture.h"
#include "station/control_ids.h"

namespace kvl::test {
namespace {

using SwitchesTest = OfflineTest;

// Each mix of click direction and password is tried with code 29 answered NO. With no password
// queued, or with a wrong one, the box must flip back to its state before the click, and no block
// with code 33 may go out.
TEST_F(SwitchesTest, LockBoxReturnsWhenThePasswordIsNotGiven) {
  struct Case {
    bool clickedTo;  // the box's state after the click
    bool passwordGiven;
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  replies[29] = "NO";
  for (const auto& c : cases) {
    // The trace prints the two flags as digits; for example, 10 is a click to checked with no
    // password.
    SCOPED_TRACE(testing::Message() << c.clickedTo << c.passwordGiven);
    controls.SetChecked(id::kWriterLock, c.clickedTo);
    if (c.passwordGiven) op.passwordAnswers.push_back("wrong");
    SetWriterLock(ctx);
    EXPECT_EQ(controls.Checked(id::kWriterLock), !c.clickedTo);
    EXPECT_TRUE(BlocksWithCode(33).empty());
  }
}

TEST_F(SwitchesTest, LockSendsTheBoxAndReportsTheWritersAnswer) {
  struct Case {
    bool lock;
    const char* reply;
    const char* status;
    bool boxAfter;
  } cases[] = {
      {true, "OK", text::kWriterLockedNow, true},
      {false, "OK", text::kWriterUnlockedNow, false},
      {true, "NO", text::kWriterLockFailed, false},
      {false, "NO", text::kWriterLockFailed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    replies[33] = c.reply;
    controls.SetChecked(id::kWriterLock, c.lock);
    // The stored flags are set opposite to the requested state: all bits clear when locking and
    // all set when unlocking. A sent lock bit that matches c.lock can then only have come from the
    // box.
    station.Block.SetFlags(c.lock ? 0x00 : 0xFF);
    op.passwordAnswers.push_back("pw");
    SetWriterLock(ctx);
    // Takes the latest block with code 33, the one this case sent.
    const WireBlock sent = BlocksWithCode(33).back();
    EXPECT_EQ((sent[CommandBlock::kFlagsAt] & flag_bit::kWriterLocked) != 0, c.lock);
    EXPECT_EQ(op.LastStatus(), c.status);
    // Only a reply other than OK sets the link-failure flag.
    EXPECT_EQ(station.LinkFailed.load(), std::string(c.reply) != "OK");
    // After NO the box ends opposite to the requested state, that is, as it was before the click.
    EXPECT_EQ(controls.Checked(id::kWriterLock), c.boxAfter);
  }
}

// A disabled box is ignored outright: the queued password is never asked for, and nothing reaches
// the peer.
TEST_F(SwitchesTest, DisabledLockBoxDoesNothing) {
  controls.SetEnabled(id::kWriterLock, false);
  op.passwordAnswers.push_back("pw");
  SetWriterLock(ctx);
  EXPECT_EQ(op.passwordDialogs, 0);
  EXPECT_TRUE(peer.blocks.empty());
}

TEST_F(SwitchesTest, BuzzerOffAnsweredNoSendsNothingAndStaysOff) {
  station.Block.SetFlags(flag_bit::kBuzzerOn);
  controls.SetChecked(id::kBuzzer, false);
  op.answers.push_back(Answer::kNo);
  SwitchBuzzer(ctx);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kBuzzerOffQuestion);
  EXPECT_EQ(op.boxes[0].caption, "关闭蜂鸣器确认");
  EXPECT_EQ(op.boxes[0].icon, Icon::kQuestion);
  EXPECT_TRUE(peer.blocks.empty());
  // Answering No leaves the box unchecked and the stored buzzer bit cleared, though nothing was
  // sent.
  EXPECT_FALSE(controls.Checked(id::kBuzzer));
  EXPECT_EQ(station.Block.Flags() & flag_bit::kBuzzerOn, 0);
}

TEST_F(SwitchesTest, BuzzerSendsItsStateWithoutPassword) {
  struct Case {
    bool on;
    const char* reply;
    std::size_t questions;
    const char* status;
  } cases[] = {
      {true, "OK", 0, text::kBuzzerOn},
      {false, "OK", 1, text::kBuzzerOff},
      {true, "NO", 0, text::kBuzzerFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Questions are counted per case, so the list of shown boxes is emptied first.
    op.boxes.clear();
    replies[34] = c.reply;
    controls.SetChecked(id::kBuzzer, c.on);
    SwitchBuzzer(ctx);
    // Only switching off asks a question; switching on asks none, whatever the reply.
    EXPECT_EQ(op.boxes.size(), c.questions);
    const WireBlock sent = BlocksWithCode(34).back();
    EXPECT_EQ((sent[CommandBlock::kFlagsAt] & flag_bit::kBuzzerOn) != 0, c.on);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.LinkFailed.load(), std::string(c.reply) != "OK");
  }
  // Across all three cases no password dialog opened and no block with code 29 went out.
  EXPECT_EQ(op.passwordDialogs, 0);
  EXPECT_TRUE(BlocksWithCode(29).empty());
}

}  // namespace
}  // namespace kvl::test
