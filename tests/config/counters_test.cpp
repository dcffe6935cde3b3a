// The burn counters: the entry rule, clearing, pausing and setting, with their questions,
// the password and the writer's replies.
#include "config/counters.h"

#include "config/config_texts.h"
#include "config/offline_texts.h"
#include "offline_fixture.h"
#include "station/control_ids.h"

namespace kvl::test {
namespace {

using Entry = Operator::CounterEntry;

class CountersTest : public OfflineTest {
 protected:
  // Both count boxes start at five zeros and the pause button shows its pause caption, so each
  // test begins with counting running.
  CountersTest() {
    controls.SetText(id::kSuccessCount, "00000");
    controls.SetText(id::kFailureCount, "00000");
    controls.SetText(id::kPauseCount, text::kPauseCountingCaption);
    replies[kSetCounterCode] = "OKOK";  // received, then stored
  }
};

TEST(FiveDigitCount, KeepsTheLastFiveDigits) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  } cases[] = {
      {"123456", 23456}, {"", 0},        {"7", 7},           {"99999", 99999},
      {"00042", 42},     {"100000", 0},  {"12a45", std::nullopt}, {"abc123456", 23456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FiveDigitCount(c.text), c.value);
  }
}

TEST_F(CountersTest, SetShowsTheCountsAndSendsOnlySuccessAndMaximum) {
  op.counterAnswers.push_back(Entry{"123456", "", "30000", true});
  op.passwordAnswers.push_back("pw");
  // Disabled as if counting had been paused; setting the counters enables the box again.
  controls.SetEnabled(id::kSuccessCount, false);  // counting was paused
  SetCounters(ctx);

  // Code 29 carries the password before code 32 sets the counter.
  EXPECT_EQ(peer.Codes(), (std::vector<int>{29, 32}));
  EXPECT_EQ(controls.Text(id::kSuccessCount), "23456");
  // The empty failure entry is shown as "0", not padded to five digits.
  EXPECT_EQ(controls.Text(id::kFailureCount), "0");
  EXPECT_TRUE(controls.Enabled(id::kSuccessCount));
  const WireBlock sent = BlocksWithCode(32).at(0);
  EXPECT_EQ(Field24(sent, CommandBlock::kCounterAt), 23456u);
  EXPECT_EQ(Field24(sent, CommandBlock::kCounterMaximumAt), 30000u);
  EXPECT_EQ(sent[CommandBlock::kFlagsAt] & flag_bit::kCounterMaximumEnabled, 1);
  EXPECT_TRUE(station.CounterMaximumEnabled);
  EXPECT_EQ(station.FailureCount, 0u);
  EXPECT_EQ(op.statuses, (std::vector<std::string>{text::kSettingCounter, text::kCounterSet}));
  EXPECT_FALSE(station.LinkFailed);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kSetCounterWriteQuestion);
  EXPECT_EQ(op.boxes[0].caption, "写入配置确认");
}

TEST_F(CountersTest, FailureCountGoesNowhere) {
  op.counterAnswers.push_back(Entry{"5", "777", "10", false});
  op.passwordAnswers.push_back("pw");
  SetCounters(ctx);
  EXPECT_EQ(station.FailureCount, 777u);
  for (const WireBlock& block : peer.blocks) {
    // Every window of three bytes from the counter field to the block's end is checked, so 777 may
    // appear in no 24-bit field of any block sent.
    for (std::size_t at = CommandBlock::kCounterAt; at + 2 < CommandBlock::kSize; ++at) {
      EXPECT_NE(Field24(block, at), 777u) << "byte " << at;
    }
  }
}

TEST_F(CountersTest, MaximumNotAboveTheCountIsRefusedOnlyWithTheLimitOn) {
  struct Case {
    bool limit;
    std::vector<std::string> boxes;
    std::size_t dialogs;
  } cases[] = {
      {true, {text::kInvalidCounterMaximum}, 2},  // reopened, then cancelled
      {false, {text::kSetCounterWriteQuestion}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    op.boxes.clear();
    op.counterDialogs.clear();
    op.answers.assign({Answer::kOk, Answer::kNo});
    op.counterAnswers.assign({Entry{"500", "3", "500", c.limit}});
    SetCounters(ctx);
    EXPECT_EQ(BoxTexts(), c.boxes);
    ASSERT_EQ(op.counterDialogs.size(), c.dialogs);
    EXPECT_TRUE(peer.blocks.empty());
  }
}

TEST_F(CountersTest, ReopenedDialogShowsTheRefusedValues) {
  // The second entry cancels the reopened dialog.
  op.counterAnswers.assign({Entry{"900", "1", "800", true}, std::nullopt});
  SetCounters(ctx);
  ASSERT_EQ(op.counterDialogs.size(), 2u);
  EXPECT_EQ(op.boxes.at(0).caption, "输入数据无效");
  EXPECT_EQ(op.boxes.at(0).icon, Icon::kError);
  // The reopened dialog carries the refused entry rather than fresh values.
  const Entry& again = op.counterDialogs[1];
  EXPECT_EQ(again.success, "900");
  EXPECT_EQ(again.failure, "1");
  EXPECT_EQ(again.maximum, "800");
  EXPECT_TRUE(again.maximumEnabled);
}

TEST_F(CountersTest, SetRepliesOfTheWriter) {
  struct Case {
    const char* reply;
    bool failed;
    const char* status;
  } cases[] = {
      {"OKOK", false, text::kCounterSet},
      {"OKNO", true, text::kCounterSetFailed},
      {"NO", true, text::kCounterSetFailed},
      {"OK", true, text::kCounterSetFailed},  // the second reply never comes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // Replaces the fixture's OKOK reply for this case.
    replies[32] = c.reply;
    op.counterAnswers.push_back(Entry{"1", "0", "9", true});
    op.passwordAnswers.push_back("pw");
    SetCounters(ctx);
    EXPECT_EQ(station.LinkFailed.load(), c.failed);
    EXPECT_EQ(op.LastStatus(), c.status);
  }
}

TEST_F(CountersTest, NothingIsSentWithoutYesAndThePassword) {
  struct Case {
    const char* name;
    void (*operation)(Context&);
    std::deque<Answer> answers;
    bool passwordGiven;
    std::vector<int> codes;
  } cases[] = {
      {"set, No", SetCounters, {Answer::kNo}, true, {}},
      {"set, password cancelled", SetCounters, {Answer::kYes}, false, {}},
      {"set, password refused", SetCounters, {Answer::kYes}, true, {29}},
      {"clear, No", ClearCounter, {Answer::kYes, Answer::kNo}, true, {}},
      {"clear, password refused", ClearCounter, {Answer::kYes, Answer::kYes}, true, {29}},
      {"pause, No", PauseCounting, {Answer::kNo}, true, {}},
      {"pause, password refused", PauseCounting, {Answer::kYes}, true, {29}},
  };
  // The writer refuses every password, so a typed password sends code 29 and then nothing more.
  replies[29] = "NO";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Blocks and passwords are reset so each case sees only its own traffic.
    peer.blocks.clear();
    op.passwordAnswers.clear();
    op.answers = c.answers;
    op.counterAnswers.push_back(Entry{"1", "0", "9", false});
    if (c.passwordGiven) op.passwordAnswers.push_back("wrong");
    c.operation(ctx);
    EXPECT_EQ(peer.Codes(), c.codes);
  }
}

TEST_F(CountersTest, ClearAsksWithNoAsDefaultThenClearsThePcCounts) {
  station.SuccessCount = 12;
  station.FailureCount = 3;
  controls.SetText(id::kSuccessCount, "12");
  op.answers.push_back(Answer::kNo);
  ClearCounter(ctx);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kClearCounterQuestion);
  EXPECT_EQ(op.boxes[0].caption, "确 认");
  EXPECT_EQ(op.boxes[0].buttons, Buttons::kYesNoDefaultNo);
  EXPECT_EQ(station.SuccessCount, 12u);

  op.passwordAnswers.push_back("pw");
  // A non-zero counter in the block shows that the clear itself writes 0 into code 35.
  station.Block.SetCounter(77);
  ClearCounter(ctx);
  EXPECT_EQ(station.SuccessCount, 0u);
  EXPECT_EQ(station.FailureCount, 0u);
  EXPECT_EQ(controls.Text(id::kSuccessCount), "00000");
  EXPECT_EQ(controls.Text(id::kFailureCount), "00000");
  EXPECT_EQ(op.boxes.back().text, text::kClearCounterWriteQuestion);
  ASSERT_EQ(BlocksWithCode(35).size(), 1u);
  EXPECT_EQ(Field24(BlocksWithCode(35)[0], CommandBlock::kCounterAt), 0u);
  EXPECT_EQ(op.LastStatus(), text::kCounterCleared);

  // A refusing writer marks the link failed.
  replies[35] = "NO";
  op.passwordAnswers.push_back("pw");
  ClearCounter(ctx);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::kCounterClearFailed);
}

TEST_F(CountersTest, PauseAnsweredNoKeepsThePausedFaceAndSendsNothing) {
  op.answers.push_back(Answer::kNo);
  PauseCounting(ctx);
  // Counting is paused locally even when the write is declined: both boxes stay disabled and the
  // flag stays set.
  EXPECT_EQ(controls.Text(id::kPauseCount), "开始计数");
  EXPECT_FALSE(controls.Enabled(id::kSuccessCount));
  EXPECT_FALSE(controls.Enabled(id::kFailureCount));
  EXPECT_NE(station.Block.Flags() & flag_bit::kCountingPaused, 0);
  EXPECT_TRUE(peer.blocks.empty());
  EXPECT_TRUE(op.statuses.empty());
}

TEST_F(CountersTest, PauseThenResumeTellTheWriter) {
  struct Case {
    const char* reply;
    bool paused;
    const char* caption;
    const char* status;
  } cases[] = {
      {"OK", true, "开始计数", text::kCountingPaused},
      {"OK", false, "暂停计数", text::kCountingResumed},
      {"NO", true, "开始计数", text::kCountingStateFailed},
  };
  // The cases run in order and each call toggles the state: pause, resume, then pause again with
  // the writer refusing, which keeps the paused caption.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    replies[36] = c.reply;
    op.passwordAnswers.push_back("pw");
    PauseCounting(ctx);
    // back() takes the block sent by this call, since blocks from earlier calls remain.
    const WireBlock sent = BlocksWithCode(36).back();
    EXPECT_EQ((sent[CommandBlock::kFlagsAt] & flag_bit::kCountingPaused) != 0, c.paused);
    EXPECT_EQ(controls.Text(id::kPauseCount), c.caption);
    EXPECT_EQ(controls.Enabled(id::kSuccessCount), !c.paused);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.LinkFailed.load(), std::string(c.reply) != "OK");
  }
}

}  // namespace
}  // namespace kvl::test
