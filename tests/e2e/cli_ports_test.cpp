// Finding the port: kvlwriter-cli ports and --port auto on a fake /dev tree whose devices
// lead to a kvlwriter-sim and to a pseudo-terminal on which nothing answers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/silent_port_tree.h"
#include "e2e/sim_writer.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
  int exitCode = -1;
  std::string out;  // standard output and error
};

CliRun RunCli(const fs::path& root, const std::string& arguments) {
  const std::string command = "KVLWRITER_CONFIG_DIR='" + (root / "config").string() +
                              "' KVLWRITER_DEV_ROOT='" + root.string() + "' timeout 60 '" +
                              KVLWRITER_CLI "' " + arguments + " 2>&1";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) run.out += chunk.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class CliPortsTest : public ::testing::Test {
 protected:
  kvl::test::SilentPortTree tree;
  const fs::path& root = tree.root;
};

TEST_F(CliPortsTest, AutoSkipsTheSilentDeviceAndFindsTheWriter) {
  kvl::test::SimWriter sim(KVLWRITER_SIM);
  const std::string device = sim.Device();
  ASSERT_FALSE(device.empty());
  fs::create_symlink(device, root / "dev/ttyACM3");

  const CliRun list = RunCli(root, "ports");
  EXPECT_EQ(list.exitCode, 0) << list.out;
  // The by-id device first, with its name; then the adapter; both may be opened.
  EXPECT_EQ(list.out,
            "/dev/ttyUSB5\t-\t可以打开\n    /dev/serial/by-id/usb-Silent_Adapter-if00-port0\n"
            "/dev/ttyACM3\t-\t可以打开\n");

  const CliRun found = RunCli(root, "--port auto detect");
  EXPECT_EQ(found.exitCode, 0) << found.out;
  const std::string taken = (root / "dev/ttyACM3").string();
  EXPECT_NE(found.out.find("找到编程器: " + taken), std::string::npos) << found.out;
  EXPECT_NE(found.out.find("OK, 已检测到 KVL-V2.0A 连接在端口 " + taken), std::string::npos)
      << found.out;
}

TEST_F(CliPortsTest, AutoWithNoWriterSaysSoAsAUsageError) {
  const CliRun run = RunCli(root, "--port auto detect");
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_NE(run.out.find("未找到应答的编程器"), std::string::npos) << run.out;
}

}  // namespace
