// Start-up, detection, operations and the reset listener against the in-process virtual
// writer on the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/detection_texts.h"
#include "app/main_window.h"
#include "app/panel.h"
#include "app/window_hooks.h"
#include "app/writer_session.h"
#include "link/link_texts.h"
#include "ops/ops_texts.h"
#include "code/hex_text.h"
#include "sim/sim_port.h"
#include "station/control_ids.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

// The complete status expected after the writer announces a reset. The test searches the whole
// status history for it, so statuses shown after it do not matter.
const char* const kResetText =
    "OK,检测到 KVL-V2.0A 已复位!请点击[下载文件代码]按钮以刷新编程器内存代码";

// Window actions that do nothing, so MainWindow can be built and driven by messages without a real
// window behind it.
struct NoFrontEnd : FrontEnd {
  void CloseWindow() override {}
  void OpenLink() override {}
  void UpdateCursor() override {}
};

// The session and window talk to a VirtualWriter through SimPortOpener, which serves the writer on
// "COM3"; the tests show that opening "COM2" fails. Members are built in declaration order, so the
// clock comes before the writer and the opener, and every dependency comes before the session and
// the window that take references to them.
class SessionOnVirtualWriterTest : public ::testing::Test {
 protected:
  SessionOnVirtualWriterTest() {
    // The writer's EEPROM is seeded before any test runs, so whatever start-up reads back is this
    // configuration.
    writer.WithState([](WriterState& s) {
      s.eeprom.voltages = 0x82;  // 3.3 V, Vpp from Vcc
      s.eeprom.options = 0x04;   // blank check only
      s.eeprom.flags = 0x18;     // buzzer, ID code writing
      // The tests expect the panel to show this address as the five hex digits "01230".
      s.eeprom.idRomAddress = 0x1230;
      // The tests expect one successful auto-program to move the ID start from 500 to 503, because
      // the step is 3.
      s.eeprom.idStart = 500;
      s.eeprom.idStep = 3;
      // Start-up shows this as "12". The reset test later changes it to 99 to prove that the
      // configuration is read again.
      s.eeprom.counter = 12;
    });
    // Hooks are set in the body because the window member is declared after the session, and only
    // then do both exist.
    session.SetHooks(MakeWindowHooks(window));
  }

  VirtualClock clock;
  VirtualWriter writer{clock};
  SimPortOpener opener{writer, clock, "COM3"};
  Station station;
  Panel panel;
  test::RecordingOperator op;
  NoFrontEnd frontEnd;
  WriterSession session{station, panel, op, clock, opener};
  MainWindow window{station, panel, op, session, frontEnd};
};

TEST_F(SessionOnVirtualWriterTest, StartupOnTheWritersPortShowsItsConfiguration) {
  session.Startup("COM3");
  session.WaitIdle();
  EXPECT_EQ(op.LastStatus(), std::string(text::kWriterDetectedOn) + "COM3");
  EXPECT_TRUE(station.WriterFound);
  EXPECT_FALSE(station.LinkFailed);
  // These are the buttons expected from the seeded voltages, options and flags, together with
  // those start-up always checks.
  for (int on : {id::kCom3, id::kChipMtp, id::kVdd33, id::kVppVcc, id::kSam, id::kAutoBlankCheck,
                 id::kAutoVerify, id::kAutoReadProtect, id::kEnableSmart, id::kBuzzer,
                 id::kIdEnable}) {
    EXPECT_TRUE(panel.Checked(on)) << on;
  }
  for (int off : {id::kChipOtp, id::kVdd50, id::kVpp12, id::kAutoLdcProtect, id::kWriterLock}) {
    EXPECT_FALSE(panel.Checked(off)) << off;
  }
  EXPECT_EQ(panel.Text(id::kVddText), "3.3");
  EXPECT_EQ(panel.Text(id::kVppText), "VCC");
  EXPECT_EQ(panel.Text(id::kIdRomAddress), "01230");
  EXPECT_EQ(panel.Text(id::kIdStart), "500");
  EXPECT_EQ(panel.Text(id::kIdStep), "3");
  EXPECT_EQ(panel.Text(id::kSuccessCount), "12");
  // The ID step stays editable because the seeded flags turn ID code writing on.
  EXPECT_TRUE(panel.Enabled(id::kIdStep));
}

TEST_F(SessionOnVirtualWriterTest, ProbingAPortWithoutTheWriterFailsAfterTwoTries) {
  session.Startup("COM2");
  session.WaitIdle();
  // The busy text, then why the port would not open.
  EXPECT_EQ(op.LastStatus().rfind(std::string(text::kWriterBusy) + " ", 0), 0u) << op.LastStatus();
  EXPECT_NE(op.LastStatus().find("COM2"), std::string::npos);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_TRUE(station.RetryTimerArmed);
  // The virtual clock only moves when the session waits, so at least 100 ms here proves there was
  // a pause between the two open attempts.
  EXPECT_GE(clock.Now(), std::chrono::milliseconds(100));

  // Clearing the flag lets the check below show that the failed operation armed the retry timer
  // again, rather than the flag being left over from detection.
  station.RetryTimerArmed = false;
  window.Send(WindowMessage::kButtonClick, id::kBlankCheck, 0);
  session.WaitIdle();
  EXPECT_EQ(op.LastStatus(), text::kWriterBusy) << "an operation without a writer";
  EXPECT_TRUE(station.RetryTimerArmed);
}

TEST_F(SessionOnVirtualWriterTest, ClickingAnOperationBeforeAnyPortAsksForAPort) {
  // An empty port name starts no port, so the click after it only asks for a port.
  session.Startup("");
  session.WaitIdle();
  window.Send(WindowMessage::kButtonClick, id::kBlankCheck, 0);
  session.WaitIdle();
  EXPECT_EQ(op.LastStatus(), text::kClickPortFirst);
  EXPECT_FALSE(station.PortStarted);
}

TEST_F(SessionOnVirtualWriterTest, ResetAnnouncementReloadsTheConfiguration) {
  session.Startup("COM3");
  session.WaitIdle();
  // A download is marked and one cell is made non-erased, so the test can see the reset clear
  // both.
  station.CodeDownloaded = true;
  station.CodeBuffer[0x40] = 0x00;
  // The counter changes on the writer after start-up, so a fresh configuration read shows up as
  // "99".
  writer.WithState([](WriterState& s) { s.eeprom.counter = 99; });

  // A listener run with nothing announced must leave the downloaded image alone.
  session.StartListener();  // a tick with nothing to hear
  session.WaitIdle();
  EXPECT_TRUE(station.CodeDownloaded);

  writer.AnnounceReset();
  // Delivering this timer id to the window is what leads the session to hear the queued
  // announcement.
  window.OnTimer(501);
  session.WaitIdle();
  EXPECT_NE(std::find(op.statuses.begin(), op.statuses.end(), kResetText), op.statuses.end());
  EXPECT_FALSE(station.CodeDownloaded);
  EXPECT_EQ(station.CodeBuffer[0x40], kErased);
  EXPECT_EQ(panel.Text(id::kSuccessCount), "99");
  EXPECT_FALSE(station.LinkFailed);
}

TEST_F(SessionOnVirtualWriterTest, DownloadThenAutoProgramFromTheWindow) {
  session.Startup("COM3");
  session.WaitIdle();
  std::vector<std::uint8_t> image(0x100);
  // The values are i*5+1 truncated to a byte, giving 1, 6, 11 and so on, across 256 bytes.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 5 + 1);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kvl-session-" + std::to_string(getpid()) +
                                                 ".bin")).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<long>(image.size()));
  panel.SetText(id::kFilePath, path);

  window.Send(WindowMessage::kButtonClick, id::kDownload, 0);
  session.WaitIdle();
  // The file is removed once the download job has finished. Later checks compare against the
  // in-memory image.
  std::remove(path.c_str());
  EXPECT_TRUE(station.CodeDownloaded);
  // A 0x100-byte file ends at address 0x00FF.
  EXPECT_EQ(panel.Text(id::kEndAddress), "00FF");

  // The options as the writer's configuration set them: blank check, ID code and buzzer.
  window.Send(WindowMessage::kButtonClick, id::kAutoProgram, 0);
  session.WaitIdle();
  EXPECT_EQ(op.LastStatus(), text::kAutoProgramDone);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_FALSE(station.BusyFlag);
  // The writer's EEPROM counter is 12, but the panel shows 1: the first success since start-up.
  EXPECT_EQ(panel.Text(id::kSuccessCount), "1") << "the PC's own count restarts at start-up";
  // 500 plus the step of 3 gives 503.
  EXPECT_EQ(panel.Text(id::kIdStart), "503");
  const Chip chip = writer.SocketChip();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), chip.cells.begin()));
  // The low byte of 500, 0xF4, is expected in the chip at 0x1232.
  EXPECT_EQ(chip.cells[0x1232], 500 & 0xFF) << "the ID code at its ROM address";
}

}  // namespace
}  // namespace kvl
