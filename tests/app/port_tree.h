#pragma once
// A fake /dev tree for the port mapping and start-up search tests: two USB adapters (one
// with a stable by-id name), an ACM device the user may not open, and an on-board port
// with a UART. The settings file lives in the tree too.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/port_lister.h"

namespace kvl::test {

class PortTree {
 public:
  PortTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvl-map-XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "dev/serial/by-id");
    for (const char* device : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0"}) std::ofstream(root / "dev" / device);
    std::filesystem::create_directories(root / "sys/class/tty/ttyS0");
    std::ofstream(root / "sys/class/tty/ttyS0/type") << "4\n";
    std::filesystem::create_symlink("../../ttyUSB1", root / "dev/serial/by-id/usb-FTDI_A9-if00-port0");
    for (int n = 1; n <= 4; ++n) ::unsetenv(("KVLWRITER_COM" + std::to_string(n)).c_str());
  }
  ~PortTree() {
    for (int n = 1; n <= 4; ++n) ::unsetenv(("KVLWRITER_COM" + std::to_string(n)).c_str());
    std::filesystem::remove_all(root);
  }

  // Where a device of the tree is on this machine.
  std::string At(const std::string& path) const { return (root / std::filesystem::path(path).relative_path()).string(); }
  std::string SettingsPath() const { return (root / "kvlwriter.ini").string(); }
  // The user may not open ttyACM0.
  PortLister Lister() const {
    const std::string denied = At("/dev/ttyACM0");
    return PortLister(root.string(), [denied](const std::string& path) { return path == denied ? EACCES : 0; });
  }
  std::string FileText() const {
    std::ifstream in(SettingsPath());
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  std::filesystem::path root;
};

}  // namespace kvl::test
