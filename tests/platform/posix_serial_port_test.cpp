// The POSIX port against real pseudo-terminals, in real time. Timing assertions are
// generous bounds: they catch a read that ignores its time-out, not scheduling jitter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "link/link.h"
#include "link/scramble.h"
#include "platform/port_names.h"
#include "platform/posix_serial_port.h"
#include "platform/settings_file.h"
#include "pty_pair.h"
#include "support/recording_operator.h"

namespace kvl::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

TEST(PosixSerialPortTest, MissingDeviceCannotBeOpenedAndSaysWhy) {
  std::string error;
  // The open fails with null and an error that names the missing path.
  EXPECT_EQ(PosixSerialPort::Open("COM4", "/dev/no-such-tty", &error), nullptr);
  EXPECT_THAT(error, ::testing::HasSubstr("/dev/no-such-tty"));

  Station station;
  PosixPortOpener opener;
  // The opener also gives null for a missing device, and it accepts a null error pointer.
  station.Port = opener.Open("/dev/no-such-tty", nullptr);
  EXPECT_EQ(station.Port, nullptr);
}

TEST(PosixSerialPortTest, PortIsTakenExclusively) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  auto first = PosixSerialPort::Open("COM1", pty.SlavePath());
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->HasModemLines());
  std::string error;
  // A second open of the same pty slave is refused while the first is held, and the error carries
  // the wording the test looks for.
  EXPECT_EQ(PosixSerialPort::Open("COM1", pty.SlavePath(), &error), nullptr);
  EXPECT_THAT(error, ::testing::HasSubstr("占用"));
}

TEST(PosixSerialPortTest, RawModeTakesOnAPtyAndModemLinesReadReady) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  auto port = PosixSerialPort::Open("COM1", pty.SlavePath());
  ASSERT_NE(port, nullptr);
  // Line settings are applied before reading, so the bytes below arrive through raw mode.
  port->ApplyLineSettings();  // parity may be refused; raw mode must still take
  EXPECT_FALSE(port->DsrOn());
  EXPECT_TRUE(port->ClearRts());
  EXPECT_TRUE(port->ClearBreak());
  // CR, NL, ^C, ^D, XON, XOFF and DEL are bytes a cooked terminal would translate or act on, and
  // 0xFF and 0x00 are included too. Getting every one back unchanged shows raw mode is on.
  const std::vector<std::uint8_t> bytes{'\r', '\n', 0x03, 0x04, 0x11, 0x13, 0x7F, 0xFF, 0x00, 'x'};
  pty.Send(bytes);
  port->SetTimeouts(timeouts::kBulkRead);
  std::vector<std::uint8_t> got(bytes.size());
  IoResult r = port->Read(got.data(), got.size());
  EXPECT_EQ(r.count, bytes.size());
  EXPECT_EQ(got, bytes);
  // Nothing was echoed back to the writer.
  EXPECT_TRUE(pty.Receive(1, 50ms).empty());
}

TEST(PosixSerialPortTest, TimeoutSetsBoundHowLongAReadWaits) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  auto port = PosixSerialPort::Open("COM1", pty.SlavePath());
  ASSERT_NE(port, nullptr);
  port->ApplyLineSettings();
  struct Case {
    CommTimeouts set;
    std::size_t n;
  } cases[] = {{timeouts::kLinkSetup, 1}, {timeouts::kLinked, 1}, {timeouts::kBulkRead, 4}};
  for (const auto& c : cases) {
    std::uint8_t buffer[8];
    port->SetTimeouts(c.set);
    auto start = SteadyClock::now();
    IoResult r = port->Read(buffer, c.n);
    auto waited = SteadyClock::now() - start;
    EXPECT_EQ(r.count, 0u);
    EXPECT_GE(waited, std::chrono::milliseconds(c.set.ReadBudget(c.n)) - 1ms);
    EXPECT_LT(waited, std::chrono::milliseconds(c.set.ReadBudget(c.n)) + 2s);
  }
}

TEST(PosixSerialPortTest, ClosedPeerIsADeviceErrorNotAWait) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  auto port = PosixSerialPort::Open("COM1", pty.SlavePath());
  ASSERT_NE(port, nullptr);
  port->ApplyLineSettings();
  // With the master closed, the read must report a device error at once instead of waiting out the
  // 1000-value time-outs.
  pty.CloseMaster();
  port->SetTimeouts({1000, 1000, 1000, 1000, 1000});
  std::uint8_t buffer[4];
  auto start = SteadyClock::now();
  IoResult r = port->Read(buffer, sizeof buffer);
  EXPECT_TRUE(r.deviceError);
  EXPECT_LT(SteadyClock::now() - start, 2s);
}

TEST(PosixSerialPortTest, LinkUpAgainstAWriterOnThePtyMaster) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  // This thread acts as the writer. It takes the 40-byte block, removes the send key, adds the
  // echo key, and replies with that block followed by "OK".
  std::thread writer([&pty] {
    auto wire = pty.Receive(40, 10s);
    // A short receive ends the thread, so the link test fails instead of waiting forever.
    if (wire.size() != 40) return;
    WireBlock received{};
    std::copy(wire.begin(), wire.end(), received.begin());
    WireBlock echo = AddKey(SubtractKey(received, ScrambleKeySend), ScrambleKeyEcho);
    std::vector<std::uint8_t> reply(echo.begin(), echo.end());
    reply.push_back('O');
    reply.push_back('K');
    pty.Send(reply);
  });
  Station station;
  station.Port = PosixSerialPort::Open("COM1", pty.SlavePath());
  ASSERT_NE(station.Port, nullptr);
  // The block is built the way the session's link test sends it: filled with 0x55, signed, and
  // carrying operation 1.
  station.Block.Fill(0x55);
  station.Block.WriteSignature();
  station.Block.SetOperation(1);
  RecordingOperator op;
  RealClock clock;
  Link link(station, op, clock);
  EXPECT_TRUE(link.LinkUp());
  EXPECT_FALSE(station.LinkFailed);
  // The join comes after the assertions. The thread's 10 s receive bound keeps it from hanging.
  writer.join();
}

TEST(PortNamesTest, ComNamesMapToSerialDevicesUnlessMapped) {
  ::unsetenv("KVLWRITER_COM2");
  // COMn maps to /dev/ttyS(n-1) for COM1 to COM4. A device path passes through unchanged, and so
  // does "COM5".
  EXPECT_EQ(DevicePathFor("COM1", nullptr), "/dev/ttyS0");
  EXPECT_EQ(DevicePathFor("COM4", nullptr), "/dev/ttyS3");
  EXPECT_EQ(DevicePathFor("/dev/ttyUSB0", nullptr), "/dev/ttyUSB0");
  EXPECT_EQ(DevicePathFor("COM5", nullptr), "COM5");
  SettingsFile settings("/nonexistent/kvlwriter.ini");
  settings.Set(SettingsFile::kPortMapSection, "COM2", "/dev/ttyUSB1");
  EXPECT_EQ(DevicePathFor("COM2", &settings), "/dev/ttyUSB1");
  ::setenv("KVLWRITER_COM2", "/dev/pts/9", 1);
  EXPECT_EQ(DevicePathFor("COM2", &settings), "/dev/pts/9");
  ::unsetenv("KVLWRITER_COM2");
}

TEST(SettingsFileTest, SavesAndLoadsValuesAtomically) {
  std::string dir = ::testing::TempDir() + "/kvl-settings-test";
  // The file sits in a subdirectory, and Save must still succeed there.
  SettingsFile out(dir + "/sub/kvlwriter.ini");
  out.Set(SettingsFile::kPortSection, SettingsFile::kPortValue, "com3");
  out.Set(SettingsFile::kPortMapSection, "COM1", "/dev/ttyUSB0");
  ASSERT_TRUE(out.Save());
  SettingsFile in(out.Path());
  in.Load();
  EXPECT_EQ(in.Get(SettingsFile::kPortSection, SettingsFile::kPortValue), "com3");
  EXPECT_EQ(in.Get(SettingsFile::kPortMapSection, "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(in.Get(SettingsFile::kPortMapSection, "COM2"), std::nullopt);
  // Loading a missing file leaves every value absent.
  SettingsFile missing(dir + "/absent.ini");
  missing.Load();
  EXPECT_EQ(missing.Get(SettingsFile::kPortSection, SettingsFile::kPortValue), std::nullopt);
}

TEST(SettingsFileTest, AHandWrittenFileKeepsItsCommentsAndMappingWhenThePortIsSaved) {
  const std::string dir = ::testing::TempDir() + "/kvl-settings-hand";
  ::mkdir(dir.c_str(), 0700);
  const std::string path = dir + "/kvlwriter.ini";
  // This file has comments, spaces around "=", and comments after values, all of which must
  // survive a save.
  const std::string written =
      "; kvlwriter settings, kept by hand\n"
      "[ports]\n"
      "# the USB adapter on the bench\n"
      "COM1 = /dev/ttyUSB0   ; CH340 adapter\n"
      "\n"
      "[Software\\kvlwriter]\n"
      "com-kvl20a=com2 ; last used\n"
      "other=kept\n";
  std::ofstream(path) << written;

  SettingsFile settings(path);
  settings.Load();
  EXPECT_EQ(settings.Get(SettingsFile::kPortMapSection, "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(settings.Get(SettingsFile::kPortSection, SettingsFile::kPortValue), "com2");
  ::unsetenv("KVLWRITER_COM1");
  EXPECT_EQ(DevicePathFor("COM1", &settings), "/dev/ttyUSB0");

  settings.Set(SettingsFile::kPortSection, SettingsFile::kPortValue, "com1");
  ASSERT_TRUE(settings.Save());
  std::ifstream in(path);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  std::string expected = written;
  // The saved file must match byte for byte, except for the four characters of the value.
  expected.replace(expected.find("com2 ; last used"), 4, "com1");
  EXPECT_EQ(saved, expected);

  // A value the file did not hold yet goes into its section, or a section of its own.
  settings.Set(SettingsFile::kPortMapSection, "COM2", "/dev/ttyUSB1");
  settings.Set("extra", "key", "v");
  ASSERT_TRUE(settings.Save());
  SettingsFile again(path);
  again.Load();
  EXPECT_EQ(again.Get(SettingsFile::kPortMapSection, "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(again.Get(SettingsFile::kPortMapSection, "COM2"), "/dev/ttyUSB1");
  EXPECT_EQ(again.Get(SettingsFile::kPortSection, "other"), "kept");
  EXPECT_EQ(again.Get("extra", "key"), "v");
}

}  // namespace
}  // namespace kvl::test
