// The virtual writer served in real time on a pseudo-terminal, reached through the ordinary
// POSIX serial port and the real clock: link-up and configuration read.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_serial_port.h"
#include "sim/pty_server.h"
#include "sim_fixture.h"

namespace kvl::test {
namespace {

TEST(PtyWriterServerTest, LinkUpAndConfigurationReadOverARealPty) {
  RealClock clock;
  VirtualWriter writer(clock);
  writer.WithState([](WriterState& s) {
    s.eeprom.idRomAddress = 0xF0F0;
    s.eeprom.counter = 321;
  });
  const std::string linkPath =
      (std::filesystem::temp_directory_path() / ("kvl_sim_pty_" + std::to_string(::getpid())))
          .string();
  std::string error;
  auto server = PtyWriterServer::Start(writer, linkPath, &error);
  ASSERT_NE(server, nullptr) << error;
  EXPECT_EQ(std::filesystem::read_symlink(linkPath).string(), server->SlavePath());

  Station station;
  RecordingOperator op;
  Link link(station, op, clock);
  station.Port = PosixSerialPort::Open("COM1", server->DevicePath(), &error);
  ASSERT_NE(station.Port, nullptr) << error;
  station.Block.WriteSignature();

  station.Block.SetOperation(1);
  ASSERT_TRUE(link.LinkUp()) << op.LastStatus();

  station.Block.SetOperation(37);
  ASSERT_TRUE(link.LinkUp()) << op.LastStatus();
  std::array<std::uint8_t, 12> buffer{};
  auto reply = [&](std::size_t n) {
    link.ReadReply(buffer.data(), buffer.size(), n, 50);
    return buffer;
  };
  EXPECT_TRUE(ReplyIs(reply(2).data(), "OK"));
  EXPECT_EQ(reply(3)[0], 2);  // serial MTP
  EXPECT_TRUE(ReplyIs(reply(2).data(), "OK"));
  EXPECT_EQ(reply(1)[0], 0x08);
  EXPECT_TRUE(ReplyIs(reply(2).data(), "OK"));
  auto id = reply(7);
  EXPECT_EQ((id[1] << 8) | id[2], 0xF0F0);
  EXPECT_TRUE(ReplyIs(reply(2).data(), "OK"));
  auto counter = reply(6);
  EXPECT_EQ((counter[1] << 8) | counter[2], 321);
  EXPECT_TRUE(ReplyIs(reply(2).data(), "OK"));
  EXPECT_FALSE(station.LinkFailed);

  station.Port.reset();
  server.reset();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(linkPath)));
}

}  // namespace
}  // namespace kvl::test
