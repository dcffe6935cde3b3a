/*
 * These tests drive WriterSession against ScriptedOpener, which records the time and name of each
 * open and hands out ports that answer from a preset script, or fails when no writer is attached.
 * Start-up takes the remembered port, probes it with a link test and then a configuration read,
 * and shows the result on the Panel. A parameterized table covers absent, rejected and valid
 * settings, each with and without a writer. Other tests check SavePortSetting, the busy-flag
 * sequence, and how requests are refused when no port has started or while a job is running.
 */
#include "app/writer_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include "app/detection_texts.h"
#include "app/panel.h"
#include "app/startup.h"
#include "link/link_texts.h"
#include "ops/ops_texts.h"
#include "scripted_opener.h"
#include "station/control_ids.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::ToBytes;

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    // UpdateCursor records BusyFlag at each call, so a test can read back the busy sequence.
    // SelectChipType mirrors a radio group and leaves exactly one of OTP and MTP checked.
    WindowHooks hooks;
    hooks.UpdateCursor = [this] { busySeen.push_back(station.BusyFlag); };
    hooks.SelectChipType = [this](int chip) {
      panel.SetChecked(id::kChipOtp, chip == id::kChipOtp);
      panel.SetChecked(id::kChipMtp, chip == id::kChipMtp);
    };
    session.SetHooks(hooks);
  }

  // The whole set is compared, so a button that is checked but not expected fails just like one
  // that is missing.
  std::set<int> CheckedOptions() const {
    std::set<int> on;
    for (int option : kOptionButtons) {
      if (panel.Checked(option)) on.insert(option);
    }
    return on;
  }

  static constexpr int kOptionButtons[] = {
      id::kChipOtp,     id::kChipMtp,         id::kVdd50,         id::kVdd33,
      id::kVpp12,       id::kVppVcc,          id::kSam,           id::kCalm,
      id::kAutoVerify,  id::kAutoBlankCheck,  id::kAutoReadProtect, id::kAutoHardwareProtect,
      id::kAutoLdcProtect, id::kEnableSmart,  id::kBuzzer,        id::kWriterLock};

  // Declaration order matters: the clock comes before the opener, and every reference the session
  // takes is built before the session.
  VirtualClock clock;
  Station station;
  Panel panel;
  test::RecordingOperator op;
  test::ScriptedOpener opener{clock};
  WriterSession session{station, panel, op, clock, opener};
  std::vector<bool> busySeen;
};

struct StartupCase {
  const char* name;
  std::optional<std::string> setting;  // the remembered value; none = absent
  bool writerAttached;
  int portButton;                      // checked after start-up, 0 = none
  std::string status;
  // The number of open attempts: 0 when no port is probed, 1 when the writer answers, and 2 when
  // the first try fails and is retried once.
  std::size_t probes;
  std::set<int> options;
  bool linkFailed;
  friend void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }
};

class StartupTest : public SessionTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupTest, ProbesTheRememberedPortAndShowsTheOptions) {
  const StartupCase& c = GetParam();
  SettingsFile settings((std::filesystem::temp_directory_path() / "kvl-unused.ini").string());
  // Only the in-memory value matters here; RememberedPort reads it from this SettingsFile.
  if (c.setting) settings.Set(SettingsFile::kPortSection, SettingsFile::kPortValue, *c.setting);
  opener.writerAttached = c.writerAttached;
  // "OK" answers the link test and the second reply answers the configuration read. The opener
  // moves these into the next port it opens.
  opener.answers = {ToBytes("OK"), test::ConfigurationAnswer(0x82, 0x0E, 0x1C)};
  // Debug mode and a non-erased cell are set up so the checks after start-up can show that
  // start-up clears them.
  panel.SetChecked(id::kDebugMode, true);
  station.CodeBuffer[5] = 0;

  session.Startup(RememberedPort(settings));
  session.WaitIdle();

  for (int button : {id::kCom1, id::kCom2, id::kCom3, id::kCom4}) {
    EXPECT_EQ(panel.Checked(button), button == c.portButton) << button;
  }
  EXPECT_EQ(op.LastStatus(), c.status);
  ASSERT_EQ(opener.openedAt.size(), c.probes);
  if (c.probes == 2) {
    // On the virtual clock, the retry comes at least 100 ms after the first open.
    EXPECT_GE(opener.openedAt[1] - opener.openedAt[0], 100ms);
  }
  EXPECT_EQ(CheckedOptions(), c.options);
  EXPECT_EQ(station.LinkFailed, c.linkFailed);
  // The retry timer is armed exactly when both open attempts failed.
  EXPECT_EQ(station.RetryTimerArmed, c.probes == 2);
  EXPECT_EQ(station.PortStarted, c.probes > 0);

  // The steps around detection.
  EXPECT_FALSE(panel.Checked(id::kDebugMode));
  EXPECT_FALSE(panel.Visible(id::kCodeViewGroup));
  EXPECT_EQ(station.CodeBuffer[5], kErased);
  EXPECT_EQ(panel.Text(id::kStartAddress), "0000");
  EXPECT_EQ(panel.Text(id::kEndAddress), "1FFF");
  EXPECT_EQ(panel.Text(id::kVppText), c.options.count(id::kVppVcc) ? "VCC" : "12.0");
  EXPECT_FALSE(panel.Enabled(id::kVppText));
  EXPECT_FALSE(panel.Enabled(id::kVddText));
  EXPECT_EQ(station.CheckedRange, (AddressRange{0, 0x1FFF}));
  EXPECT_EQ(station.SuccessCount, 0u);
}

// These are the defaults that remain when no configuration could be read.
const std::set<int> kNoWriterOptions{id::kChipMtp,    id::kVdd50,           id::kVpp12,
                                     id::kSam,        id::kAutoReadProtect, id::kEnableSmart,
                                     id::kAutoVerify};
// This is what start-up shows for ConfigurationAnswer(0x82, 0x0E, 0x1C), the answer the table's
// cases script.
const std::set<int> kWriterOptions{
    id::kChipMtp,         id::kVdd33,          id::kVppVcc,       id::kSam,
    id::kAutoReadProtect, id::kEnableSmart,    id::kAutoVerify,   id::kAutoBlankCheck,
    id::kAutoHardwareProtect, id::kAutoLdcProtect, id::kBuzzer,   id::kWriterLock};

// "com0" and the upper-case "COM1" are treated like an absent setting: nothing is probed. Only the
// lower-case "com3" and "com2" lead to an open. The name lambda makes each case's name the test
// name.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartupTest,
    ::testing::Values(
        StartupCase{"Absent", std::nullopt, true, 0, text::kClickPortFirst, 0, {}, false},
        StartupCase{"Com0", "com0", true, 0, text::kClickPortFirst, 0, {}, false},
        StartupCase{"UpperCaseCom1", "COM1", true, 0, text::kClickPortFirst, 0, {}, false},
        StartupCase{"Com3WithWriter", "com3", true, id::kCom3,
                    std::string(text::kWriterDetectedOn) + "COM3", 1, kWriterOptions, false},
        StartupCase{"Com2WithoutWriter", "com2", false, id::kCom2, text::kWriterBusy, 2,
                    kNoWriterOptions, true}),
    [](const ::testing::TestParamInfo<StartupCase>& p) { return std::string(p.param.name); });

TEST_F(SessionTest, StartupShowsTheWritersIdCodeSwitchAndCounter) {
  // A counter of 42 is scripted so the test can follow it to both the panel and LastConfiguration.
  opener.answers = {ToBytes("OK"), test::ConfigurationAnswer(0x01, 0x00, 0x10, 42)};
  session.Startup("COM3");
  session.WaitIdle();
  EXPECT_TRUE(panel.Checked(id::kIdEnable));
  EXPECT_TRUE(panel.Enabled(id::kIdStart));
  EXPECT_EQ(panel.Text(id::kSuccessCount), "42");
  EXPECT_EQ(panel.Text(id::kVddText), "5.0");
  // The probe ran with BusyFlag set and ended with it clear.
  EXPECT_EQ(busySeen, (std::vector<bool>{true, false}));
  // The link test went out as operation 1 on a block filled with 0x55.
  const auto& first = opener.last->peer.blocks.at(0);
  // The scripted peer recorded the first block the link test sent.
  EXPECT_EQ(first[CommandBlock::kOperationAt], 1);
  EXPECT_EQ(first[CommandBlock::kCounterAt], 0x55);
  ASSERT_TRUE(session.LastConfiguration());
  EXPECT_EQ(session.LastConfiguration()->counter, 42u);
}

// SavePortSetting stores "com3" for the checked port and "com0" when none is checked. Other
// sections of the file are left as they were.
TEST(SavePortSettingTest, StoresTheCheckedPort) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("kvl-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "kvlwriter.ini").string();
  struct Case {
    int checked;
    const char* stored;
  };
  for (const Case c : {Case{id::kCom3, "com3"}, Case{0, "com0"}}) {
    Panel panel;
    if (c.checked) panel.SetChecked(c.checked, true);
    {
      // The file is rewritten before each case, so both cases start from the same mapping.
      std::ofstream keep(path);
      keep << "[ports]\nCOM1=/dev/ttyUSB0\n";
    }
    SettingsFile settings(path);
    SavePortSetting(settings, panel);
    SettingsFile reread(path);
    reread.Load();
    EXPECT_EQ(reread.Get(SettingsFile::kPortSection, SettingsFile::kPortValue), c.stored);
    EXPECT_EQ(reread.Get("ports", "COM1"), "/dev/ttyUSB0") << "the mapping survives";
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SessionTest, OperationBeforeAnyPortOnlyAsksForAPort) {
  // No port has started, so the request stops at the prompt.
  session.StartOperation(6);
  session.WaitIdle();
  EXPECT_EQ(op.statuses, (std::vector<std::string>{text::kClickPortFirst}));
  // UpdateCursor was never called, so no job reached the worker.
  EXPECT_TRUE(busySeen.empty()) << "no worker run";
}

TEST_F(SessionTest, OperationWithoutAWriterEndsWithTheBusyText) {
  opener.writerAttached = false;
  // Detection fails first, so the session has a port name but no writer when the operation is
  // requested.
  session.DetectWriter("COM2");
  session.WaitIdle();
  // Clearing the flag lets the next check prove that the operation itself re-armed the timer.
  station.RetryTimerArmed = false;
  session.StartOperation(6);
  session.WaitIdle();
  EXPECT_EQ(op.LastStatus(), text::kWriterBusy);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_TRUE(station.RetryTimerArmed);
  EXPECT_FALSE(station.BusyFlag);
}

TEST_F(SessionTest, APortThatWouldNotOpenSaysWhyAfterTheBusyText) {
  opener.writerAttached = false;
  opener.openError = "/dev/ttyS1 不是串口设备";
  session.DetectWriter("COM2");
  session.WaitIdle();
  // The open error is appended after the busy text, separated by a space.
  EXPECT_EQ(op.LastStatus(), std::string(text::kWriterBusy) + " /dev/ttyS1 不是串口设备");
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(opener.openedAt.size(), 2u) << "the open is still tried twice";
}

TEST_F(SessionTest, ASecondRequestWhileAnOperationRunsIsRefused) {
  // Setting this by hand lets StartOperation submit a job without running detection first.
  station.PortStarted = true;
  std::promise<void> entered;
  std::promise<void> release;
  auto released = release.get_future().share();
  WindowHooks hooks;
  // The hook blocks the worker thread until the test releases it, so the first job stays running
  // while the second request arrives.
  hooks.RefreshCommandBlock = [&] {
    entered.set_value();
    released.wait();
  };
  session.SetHooks(hooks);
  session.StartOperation(6);
  // The 10 s bound turns a job that never starts into a failure instead of a hang.
  ASSERT_EQ(entered.get_future().wait_for(10s), std::future_status::ready);
  EXPECT_EQ(station.Block.Operation(), 6) << "the code is stored on the worker first";

  session.StartOperation(9);
  // Refusals are reported synchronously, since the status is checked before the first job is
  // released.
  EXPECT_EQ(op.LastStatus(), text::kOperationRefused);
  session.DetectWriter("COM1");
  EXPECT_EQ(op.LastStatus(), text::kOperationRefused);
  release.set_value();
  session.WaitIdle();
  EXPECT_EQ(station.Block.Operation(), 6) << "the refused request never started";
  // The refused DetectWriter never opened a port.
  EXPECT_TRUE(opener.openedAt.empty());
}

}  // namespace
}  // namespace kvl
