// What the writer session does to the window's controls while its worker is held by a probe:
// the port buttons follow only the probes it accepts, and the boxes start-up fills stay
// disabled until start-up has filled them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "app/panel.h"
#include "app/writer_session.h"
#include "ops/ops_texts.h"
#include "platform/clock.h"
#include "station/control_ids.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

// Every open waits until the test lets it go, then finds no writer: the worker is held
// inside a probe for as long as the test needs.
class GatedOpener : public PortOpener {
 public:
  std::unique_ptr<SerialPort> Open(const std::string&, std::string*) override {
    std::unique_lock lock(mutex_);
    ++opens_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    return nullptr;
  }
  void WaitForOpen() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return opens_ > 0; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int opens_ = 0;
  bool released_ = false;
};

class SessionWindowTest : public ::testing::Test {
 protected:
  ~SessionWindowTest() override {
    opener.Release();
    session.WaitIdle();
  }

  bool PortChecked(int button) const { return panel.Checked(button); }

  VirtualClock clock;
  Station station;
  Panel panel;
  test::RecordingOperator op;
  GatedOpener opener;
  WriterSession session{station, panel, op, clock, opener};
};

TEST_F(SessionWindowTest, PortButtonsFollowOnlyTheProbesTheSessionAccepts) {
  session.DetectWriter("COM2");
  EXPECT_TRUE(PortChecked(id::kCom2));
  opener.WaitForOpen();

  // Refused while the first probe runs: the choice, and the port saved at exit, stay.
  session.DetectWriter("COM3");
  EXPECT_EQ(op.LastStatus(), text::kOperationRefused);
  for (int button : {id::kCom1, id::kCom3, id::kCom4}) EXPECT_FALSE(PortChecked(button)) << button;
  EXPECT_TRUE(PortChecked(id::kCom2));

  opener.Release();
  session.WaitIdle();
  session.DetectWriter("COM4");
  session.WaitIdle();
  EXPECT_TRUE(PortChecked(id::kCom4));
  EXPECT_FALSE(PortChecked(id::kCom2));
}

TEST_F(SessionWindowTest, BoxesStartUpFillsAreDisabledUntilItHasFilledThem) {
  const int boxes[] = {id::kStartAddress, id::kEndAddress, id::kSuccessCount,
                       id::kFailureCount, id::kIdRomAddress, id::kIdStart, id::kIdStep};
  session.Startup("COM1");
  opener.WaitForOpen();
  for (int box : boxes) EXPECT_FALSE(panel.Enabled(box)) << box;

  opener.Release();
  session.WaitIdle();
  EXPECT_EQ(panel.Text(id::kStartAddress), "0000");
  EXPECT_EQ(panel.Text(id::kEndAddress), "1FFF");
  for (int box : {id::kStartAddress, id::kEndAddress, id::kSuccessCount, id::kFailureCount}) {
    EXPECT_TRUE(panel.Enabled(box)) << box;
  }
  // The ID code boxes follow the switch, off without a writer.
  for (int box : {id::kIdRomAddress, id::kIdStart, id::kIdStep}) EXPECT_FALSE(panel.Enabled(box));
}

}  // namespace
}  // namespace kvl
