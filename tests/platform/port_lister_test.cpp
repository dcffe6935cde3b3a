// The port finder on a fake /dev tree: by-id names with their targets, USB adapters, the
// on-board ports that have a UART, the COMn mapped to each, and who may open them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/port_lister.h"
#include "platform/settings_file.h"

namespace kvl {
namespace {

namespace fs = std::filesystem;

class PortListerTest : public ::testing::Test {
 protected:
  PortListerTest() {
    std::string pattern = (fs::temp_directory_path() / "kvl-dev-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root / "dev/serial/by-id");
    for (const char* device : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0", "ttyS1", "tty0", "null"}) {
      std::ofstream(root / "dev" / device);
    }
    // ttyS0 has a UART (16550A is type 4), ttyS1 none.
    for (auto [name, type] : {std::pair{"ttyS0", "4"}, std::pair{"ttyS1", "0"}}) {
      fs::create_directories(root / "sys/class/tty" / name);
      std::ofstream(root / "sys/class/tty" / name / "type") << type << "\n";
    }
    // udev's relative links; one left behind by an adapter that was pulled out.
    fs::create_symlink("../../ttyUSB1", root / "dev/serial/by-id/usb-FTDI_FT232R_A9-if00-port0");
    fs::create_symlink("../../ttyUSB7", root / "dev/serial/by-id/usb-gone-if00-port0");
    for (int n = 1; n <= 4; ++n) ::unsetenv(("KVLWRITER_COM" + std::to_string(n)).c_str());
  }
  ~PortListerTest() override { fs::remove_all(root); }

  fs::path root;
};

TEST_F(PortListerTest, ListsByIdNamesFirstThenAdaptersAndUartsWithTheirComNames) {
  SettingsFile settings((root / "kvlwriter.ini").string());
  settings.Set(SettingsFile::kPortMapSection, "COM2", "/dev/serial/by-id/usb-FTDI_FT232R_A9-if00-port0");
  settings.Set(SettingsFile::kPortMapSection, "COM3", "/dev/ttyACM0");
  const std::string denied = (root / "dev/ttyACM0").string();
  PortLister lister(root.string(), [&](const std::string& path) { return path == denied ? EACCES : 0; });

  const std::vector<FoundPort> ports = lister.List(&settings);

  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(ports[0].device, "/dev/ttyUSB1");
  EXPECT_EQ(ports[0].byIdNames,
            std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R_A9-if00-port0"});
  EXPECT_EQ(ports[0].comNames, std::vector<std::string>{"COM2"});
  EXPECT_EQ(ports[1].device, "/dev/ttyACM0");
  EXPECT_EQ(ports[1].comNames, std::vector<std::string>{"COM3"});
  EXPECT_NE(ports[1].accessProblem.find("dialout"), std::string::npos);
  EXPECT_EQ(ports[2].device, "/dev/ttyS0");  // COM1 by default; ttyS1 has no UART
  EXPECT_EQ(ports[2].comNames, std::vector<std::string>{"COM1"});
  EXPECT_EQ(ports[3].device, "/dev/ttyUSB0");
  EXPECT_TRUE(ports[3].comNames.empty());
  for (std::size_t i : {0u, 2u, 3u}) EXPECT_EQ(ports[i].accessProblem, "") << ports[i].device;
}

TEST_F(PortListerTest, AnEmptyTreeListsNothing) {
  fs::remove_all(root / "dev");
  EXPECT_TRUE(PortLister(root.string()).List(nullptr).empty());
}

}  // namespace
}  // namespace kvl
