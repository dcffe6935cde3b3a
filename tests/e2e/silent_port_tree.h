#pragma once
// A fake /dev tree for the port finders: a pseudo-terminal on which nothing answers (its
// master stays open and unread), found first by its by-id name as ttyUSB5, and a config
// folder. Tests add the devices that lead to a kvlwriter-sim.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kvl::test {

class SilentPortTree {
 public:
  SilentPortTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvl-ports-XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "dev/serial/by-id");
    std::filesystem::create_directories(root / "config");
    silentMaster_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(silentMaster_, 0);
    grantpt(silentMaster_);
    unlockpt(silentMaster_);
    std::filesystem::create_symlink(ptsname(silentMaster_), root / "dev/ttyUSB5");
    std::filesystem::create_symlink("../../ttyUSB5",
                                    root / "dev/serial/by-id/usb-Silent_Adapter-if00-port0");
  }
  ~SilentPortTree() {
    ::close(silentMaster_);
    std::filesystem::remove_all(root);
  }
  SilentPortTree(const SilentPortTree&) = delete;
  SilentPortTree& operator=(const SilentPortTree&) = delete;

  std::filesystem::path root;

 private:
  int silentMaster_ = -1;
};

}  // namespace kvl::test
