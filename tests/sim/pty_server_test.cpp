// The virtual writer served in real time on a pseudo-terminal, reached through the ordinary
// POSIX serial port and the real clock. The link's own attempt counts bound every wait.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_serial_port.h"
#include "sim/pty_server.h"
#include "sim_fixture.h"

namespace kvl::test {
namespace {

// Members are built in declaration order, so the clock exists before the writer that takes it and
// the station and operator exist before the link and pc. They are destroyed in reverse, so the
// station's port closes before the server goes.
class PtyWriterServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seeds the writer before the server starts, giving the configuration read a known id of
    // 0xF0F0 and a counter of 321 to check.
    writer.WithState([](WriterState& s) {
      s.eeprom.idRomAddress = 0xF0F0;
      s.eeprom.counter = 321;
      s.eeprom.productCode = {9, 8, 7, 6, 5, 4, 3, 2};
    });
    std::string error;
    // Start returns null and fills error on failure; the ASSERT then ends SetUp, and gtest skips
    // the test body.
    server = PtyWriterServer::Start(writer, linkPath, &error);
    ASSERT_NE(server, nullptr) << error;
    // Opens the device path the server reports, not the symlink at linkPath.
    station.Port = PosixSerialPort::Open("COM1", server->DevicePath(), &error);
    ASSERT_NE(station.Port, nullptr) << error;
    station.Block.WriteSignature();
  }

  RealClock clock;
  VirtualWriter writer{clock};
  // The process id in the name keeps concurrent runs from sharing one link path.
  const std::string linkPath =
      (std::filesystem::temp_directory_path() / ("kvl_sim_pty_" + std::to_string(::getpid())))
          .string();
  std::unique_ptr<PtyWriterServer> server;
  Station station;
  RecordingOperator op;
  Link link{station, op, clock};
  PcSide pc{station, link};
};

TEST_F(PtyWriterServerTest, LinkUpAndConfigurationRead) {
  // The server leaves a symlink at linkPath that points at the pty's slave device.
  EXPECT_EQ(std::filesystem::read_symlink(linkPath).string(), server->SlavePath());
  ASSERT_TRUE(pc.LinkUpWith(1)) << op.LastStatus();
  auto records = pc.ReadConfiguration();
  ASSERT_TRUE(records.has_value()) << op.LastStatus();
  EXPECT_EQ(records->programming[0], kChipMtp);
  EXPECT_EQ(records->flags, flag_bit::kBuzzerOn);
  // The id and counter arrive big-endian in bytes 1 and 2: 0xF0, 0xF0 gives 0xF0F0, and 321
  // arrives as 0x01, 0x41.
  EXPECT_EQ((records->id[1] << 8) | records->id[2], 0xF0F0);
  EXPECT_EQ((records->counter[1] << 8) | records->counter[2], 321);

  // Closes the port first, then destroys the server; destruction must remove the symlink.
  station.Port.reset();
  server.reset();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(linkPath)));
}

TEST_F(PtyWriterServerTest, DownloadAndReadBack) {
  // Builds a 0x2000-byte image from seed 4; the expected checksum is the byte sum wrapped to 16
  // bits.
  const Bytes image = RandomImage(0x2000, 4);
  auto sum = pc.Download(image, 0);
  ASSERT_TRUE(sum.has_value()) << op.LastStatus();
  std::uint16_t expected = 0;
  for (std::uint8_t b : image) expected = static_cast<std::uint16_t>(expected + b);
  EXPECT_EQ(*sum, expected);
  Bytes page(512);
  // The range 0x1F00..0x1FFF is the image's last 256 bytes; only the first 256 bytes of the
  // 512-byte buffer are compared.
  link.ReadRange(3, page.data(), page.size(), 0x1F00, 0x1FFF);
  // ReadRange returns nothing here, so a failure shows only in station.LinkFailed.
  EXPECT_FALSE(station.LinkFailed) << op.LastStatus();
  EXPECT_TRUE(std::equal(image.begin() + 0x1F00, image.end(), page.begin()));
}

}  // namespace
}  // namespace kvl::test
