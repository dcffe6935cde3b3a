// What the POSIX port asks of the terminal: the line settings and the modem lines a real
// UART would get (seen through the terminal-call seam, since a pseudo-terminal shows
// neither), and the reason it gives when a device cannot be opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/posix_serial_port.h"
#include "pty_pair.h"

namespace kvl::test {
namespace {

using ::testing::HasSubstr;

// Forwards to the system but records every setting and modem-line request, and pretends
// the device has modem lines as a UART does.
class RecordingTerminal final : public TerminalCalls {
 public:
  struct ModemRequest {
    unsigned long request;
    int lines;
  };
  int GetAttributes(int fd, termios* t) override { return SystemTerminalCalls().GetAttributes(fd, t); }
  int SetAttributes(int fd, const termios& t) override {
    settings.push_back(t);
    return refuseParity && (t.c_cflag & PARENB) ? (errno = EINVAL, -1)
                                                : SystemTerminalCalls().SetAttributes(fd, t);
  }
  int ModemLines(int, unsigned long request, int* lines) override {
    if (request == TIOCMGET) {
      *lines = 0;
      return 0;
    }
    requests.push_back({request, *lines});
    return 0;
  }
  bool refuseParity = false;
  std::vector<termios> settings;
  std::vector<ModemRequest> requests;
};

bool ClearsDtrAndRts(const RecordingTerminal::ModemRequest& r) {
  return r.request == TIOCMBIC && (r.lines & TIOCM_DTR) && (r.lines & TIOCM_RTS);
}

TEST(SerialLineTest, DtrAndRtsAreHeldOffFromTheOpenAndAtEveryLineSetting) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  RecordingTerminal terminal;
  auto port = PosixSerialPort::Open("COM1", pty.SlavePath(), nullptr, terminal);
  ASSERT_NE(port, nullptr);
  ASSERT_EQ(terminal.requests.size(), 1u);
  EXPECT_TRUE(ClearsDtrAndRts(terminal.requests[0]));
  for (bool refuseParity : {false, true}) {
    terminal.requests.clear();
    terminal.refuseParity = refuseParity;
    port->ApplyLineSettings();
    ASSERT_FALSE(terminal.requests.empty());
    EXPECT_TRUE(ClearsDtrAndRts(terminal.requests.back())) << "refuseParity " << refuseParity;
    // Nothing ever raises a control line.
    for (const auto& r : terminal.requests) EXPECT_NE(r.request, static_cast<unsigned long>(TIOCMBIS));
  }
}

TEST(SerialLineTest, EvenParityGoesOutButReceivedBytesAreNotChecked) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  RecordingTerminal terminal;
  auto port = PosixSerialPort::Open("COM1", pty.SlavePath(), nullptr, terminal);
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(port->ApplyLineSettings());
  ASSERT_EQ(terminal.settings.size(), 1u);
  const termios& t = terminal.settings[0];
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B38400));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & PARODD);
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_TRUE(t.c_cflag & CREAD);
  // INPCK without PARMRK turns a byte with a parity error into 0x00; IGNPAR drops it.
  EXPECT_FALSE(t.c_iflag & INPCK);
  EXPECT_FALSE(t.c_iflag & (IGNPAR | PARMRK | ISTRIP));
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));

  // Where parity is refused (a pty), raw mode still takes, without parity.
  terminal.settings.clear();
  terminal.refuseParity = true;
  EXPECT_FALSE(port->ApplyLineSettings());
  ASSERT_EQ(terminal.settings.size(), 2u);
  EXPECT_FALSE(terminal.settings[1].c_cflag & PARENB);
  EXPECT_FALSE(terminal.settings[1].c_lflag & (ICANON | ECHO));
}

TEST(SerialLineTest, APtyWithoutModemLinesOpensWithoutComplaint) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  std::string error;
  auto port = PosixSerialPort::Open("COM1", pty.SlavePath(), &error);
  ASSERT_NE(port, nullptr) << error;
  EXPECT_FALSE(port->HasModemLines());
  EXPECT_TRUE(port->ClearRts());
}

TEST(PortOpenErrorTest, EachCauseIsNamedWithTheDevicePath) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  auto holder = PosixSerialPort::Open("COM1", pty.SlavePath());
  ASSERT_NE(holder, nullptr);
  const std::string dir = ::testing::TempDir() + "/kvl-port-errors";
  ::mkdir(dir.c_str(), 0700);
  const std::string regular = dir + "/plain-file";
  std::ofstream(regular) << "not a tty";
  const std::string unreadable = dir + "/no-permission";
  std::ofstream(unreadable) << "x";
  ::chmod(unreadable.c_str(), 0);

  struct Case {
    std::string name;
    std::string path;
    std::vector<std::string> says;
  };
  std::vector<Case> cases = {
      {"COM3", dir + "/ttyMissing", {dir + "/ttyMissing", "不存在", "COM3", "KVLWRITER_COM3"}},
      {"/dev/null", "/dev/null", {"/dev/null", "不是串口设备"}},
      {regular, regular, {regular, "不是串口设备"}},
      {dir, dir, {dir, "不是串口设备"}},
      {"COM1", pty.SlavePath(), {pty.SlavePath(), "其它软件占用"}},
  };
  if (::geteuid() != 0) {
    cases.push_back({unreadable, unreadable, {unreadable, "dialout", "重新登录"}});
  }
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(PosixSerialPort::Open(c.name, c.path, &error), nullptr) << c.path;
    for (const std::string& part : c.says) EXPECT_THAT(error, HasSubstr(part)) << c.path;
  }
}

}  // namespace
}  // namespace kvl::test
