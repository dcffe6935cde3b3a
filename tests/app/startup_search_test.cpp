// Start-up with no remembered port: which COM port shows the writer found, the search over
// the devices of a fake tree, and the session running it on its worker.
#include <gtest/gtest.h>

#include "app/panel.h"
#include "app/startup_search.h"
#include "app/writer_session.h"
#include "app/port_map_texts.h"
#include "ops/ops_texts.h"
#include "ops/scripted_opener.h"
#include "port_tree.h"
#include "station/control_ids.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

// Builds a FoundPort from a device path, the COM names that already lead to it and an optional
// problem text; the second member is left empty in every case here.
FoundPort Found(const char* device, std::vector<std::string> coms, const char* problem = "") {
  return FoundPort{device, {}, std::move(coms), problem};
}

// Each row runs alone. Expected results: a COM name already leading to the writer is kept with no
// new mapping; COM1 taken by a listed device, by KVLWRITER_COM1 or by a mapping elsewhere moves
// the choice to COM2; a device with a problem text leaves its COM1 free to map; COM1 to COM4 all
// taken gives an empty port and no mapping.
TEST(AssignComPortTest, TheMappedPortOrTheFirstWithoutAWorkingMapping) {
  struct Case {
    const char* what;
    std::vector<FoundPort> others;           // found beside the writer's device
    std::vector<std::string> writerComs;     // ports already leading to the writer
    std::vector<std::string> mappedElsewhere;
    const char* environment;                 // port set by KVLWRITER_COMn, if any
    ComAssignment expected;
  } cases[] = {
      {"already mapped", {Found("/dev/ttyS0", {"COM1"})}, {"COM3"}, {}, nullptr, {"COM3", false}},
      {"COM1 leads to a UART", {Found("/dev/ttyS0", {"COM1"})}, {}, {}, nullptr, {"COM2", true}},
      {"COM1's device may not be opened", {Found("/dev/ttyS0", {"COM1"}, "无权打开")}, {}, {}, nullptr,
       {"COM1", true}},
      {"COM1 set by the environment", {}, {}, {}, "KVLWRITER_COM1", {"COM2", true}},
      {"COM1 mapped to a terminal not listed", {}, {}, {"COM1"}, nullptr, {"COM2", true}},
      {"every port works",
       {Found("/dev/ttyS0", {"COM1"}), Found("/dev/ttyS1", {"COM2"}), Found("/dev/ttyS2", {"COM3"})},
       {},
       {"COM4"},
       nullptr,
       {"", false}},
  };
  for (const Case& c : cases) {
    // The variable is set with overwrite and removed at the end of the same pass, so no case sees
    // another's environment; EXPECT_EQ does not leave the loop, so the removal is reached.
    if (c.environment != nullptr) ::setenv(c.environment, "/dev/pts/4", 1);
    std::vector<FoundPort> found = c.others;
    // The writer's device is appended last, so found.back() is its entry while found still lists
    // every device.
    found.push_back(Found("/dev/ttyUSB0", c.writerComs));
    const ComAssignment got = AssignComPort(found.back(), found, c.mappedElsewhere);
    EXPECT_EQ(got.port, c.expected.port) << c.what;
    EXPECT_EQ(got.newMapping, c.expected.newMapping) << c.what;
    if (c.environment != nullptr) ::unsetenv(c.environment);
  }
}

// Opens only the writer's device; every other device opens to a silent line.
class OneWriterOpener : public PortOpener {
 public:
  OneWriterOpener(VirtualClock& clock, std::string writerPath)
      : scripted_(clock), clock_(clock), writerPath_(std::move(writerPath)) {}
  // Records each path in the order tried. The writer's answer is set again before each open, so a
  // later search with the same opener finds the writer answering again.
  std::unique_ptr<SerialPort> Open(const std::string& path, std::string* error) override {
    opened.push_back(path);
    if (path == writerPath_) {
      scripted_.answers = {test::ToBytes("OK")};
      return scripted_.Open(path, error);
    }
    // Any other path gets a port with no scripted answers, which the search has to pass as silent.
    return std::make_unique<test::ScriptedPort>(clock_, path);
  }
  std::vector<std::string> opened;

 private:
  test::ScriptedOpener scripted_;
  VirtualClock& clock_;
  std::string writerPath_;
};

class StartupSearchTest : public ::testing::Test {
 protected:
  test::PortTree tree;
  // tree is declared before settings and members are built in declaration order, so the tree and
  // its settings path exist when settings is constructed.
  SettingsFile settings{tree.SettingsPath()};
  VirtualClock clock;
};

TEST_F(StartupSearchTest, ProbesInListOrderAndMapsTheFirstFreePortToTheWriter) {
  // COM1 leads to the on-board UART; the writer sits on the by-id adapter.
  const std::string byId = tree.At("/dev/serial/by-id/usb-FTDI_A9-if00-port0");
  OneWriterOpener opener(clock, byId);
  // COM1 is taken by ttyS0, whose type file in the tree marks it as a UART, so the writer gets
  // COM2.
  EXPECT_EQ(SearchWriterAtStartup(tree.Lister(), settings, opener, clock), "COM2");
  // The by-id name first; the device the user may not open is never tried.
  EXPECT_EQ(opener.opened, std::vector<std::string>{byId});
  EXPECT_EQ(tree.FileText(), "[ports]\nCOM2=" + byId + "\n");

  // The next search finds the port mapped already and writes nothing.
  std::ofstream(tree.SettingsPath(), std::ios::app) << "; kept\n";
  // Reloading picks up the appended line; the second search finding COM2 with that line still in
  // place shows a mapped port is not written again.
  settings.Load();
  EXPECT_EQ(SearchWriterAtStartup(tree.Lister(), settings, opener, clock), "COM2");
  EXPECT_EQ(tree.FileText(), "[ports]\nCOM2=" + byId + "\n; kept\n");
}

TEST_F(StartupSearchTest, PassesSilentDevicesAndFindsNothingWhenNoneAnswers) {
  const std::string usb0 = tree.At("/dev/ttyUSB0");
  OneWriterOpener opener(clock, usb0);
  EXPECT_EQ(SearchWriterAtStartup(tree.Lister(), settings, opener, clock), "COM2");
  EXPECT_EQ(opener.opened.back(), usb0);
  EXPECT_EQ(opener.opened.size(), 3u);  // by-id adapter, ttyS0, ttyUSB0

  // No device path equals "/nowhere", so every open yields a silent port and the search returns
  // empty, leaving the mapping from the first search in the file.
  OneWriterOpener nobody(clock, "/nowhere");
  EXPECT_EQ(SearchWriterAtStartup(tree.Lister(), settings, nobody, clock), "");
  EXPECT_EQ(tree.FileText(), "[ports]\nCOM2=" + usb0 + "\n");
}

class StartupSessionTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  Station station;
  Panel panel;
  test::RecordingOperator op;
  test::ScriptedOpener opener{clock};
  WriterSession session{station, panel, op, clock, opener};
};

// Each case builds its own station, panel, recorder and session but shares the fixture's clock and
// opener. The lambda stands in for the search: it records BusyFlag and the opener it was given,
// then returns the case's port, which the session probes with the scripted OK and configuration
// answers.
TEST_F(StartupSessionTest, TheSearchRunsOnTheWorkerAndItsPortIsProbed) {
  struct Case {
    std::string found;
    std::string lastStatus;
    int checked;  // port button, 0: none
  } cases[] = {
      {"COM3", "OK, 已检测到 KVL-V2.0A 连接在端口 COM3", id::kCom3},
      {"", text::kClickPortFirst, 0},
  };
  for (const Case& c : cases) {
    Station st;
    Panel pn;
    test::RecordingOperator recorder;
    WriterSession s{st, pn, recorder, clock, opener};
    opener.answers = {test::ToBytes("OK"), test::ConfigurationAnswer(0x01, 0x00, 0x00)};
    bool busyWhileSearching = false;
    PortOpener* searchedWith = nullptr;
    s.Startup("", [&](PortOpener& ports, Clock&) {
      busyWhileSearching = st.BusyFlag;
      searchedWith = &ports;
      return c.found;
    });
    s.WaitIdle();
    EXPECT_TRUE(busyWhileSearching);
    EXPECT_EQ(searchedWith, &opener);
    EXPECT_FALSE(st.BusyFlag);
    ASSERT_FALSE(recorder.statuses.empty());
    EXPECT_EQ(recorder.statuses.front(), text::kSearchingWriter);
    EXPECT_NE(std::find(recorder.statuses.begin(), recorder.statuses.end(), c.lastStatus),
              recorder.statuses.end())
        << c.lastStatus;
    for (int button : {id::kCom1, id::kCom2, id::kCom3, id::kCom4}) {
      // With checked at 0 no button matches, so all four must be unchecked.
      EXPECT_EQ(pn.Checked(button), button == c.checked) << button;
    }
    // The option display follows a found writer only.
    EXPECT_EQ(pn.Checked(id::kAutoVerify), c.checked != 0);
  }
}

// The lambda would return COM4; with COM2 remembered it must not run, and COM2 is the only port
// opened.
TEST_F(StartupSessionTest, ARememberedPortIsProbedWithoutASearch) {
  opener.answers = {test::ToBytes("OK"), test::ConfigurationAnswer(0x01, 0x00, 0x00)};
  bool searched = false;
  session.Startup("COM2", [&](PortOpener&, Clock&) {
    searched = true;
    return std::string("COM4");
  });
  session.WaitIdle();
  EXPECT_FALSE(searched);
  EXPECT_TRUE(panel.Checked(id::kCom2));
  EXPECT_EQ(opener.names, std::vector<std::string>{"COM2"});
}

}  // namespace
}  // namespace kvl
