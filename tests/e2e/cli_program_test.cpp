// Programming chips from the command line as an operator does it all shift long: one
// invocation downloads the file, programs chip after chip on kvlwriter-sim (a fresh chip put
// into the socket before each Enter) and verifies the last one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sim_writer.h"
#include "support/child_process.h"

namespace kvl::test {
namespace {

namespace fs = std::filesystem;

// 64 bytes of code at 0000 as Intel HEX.
std::string SmallProgram() {
  std::string hex;
  for (int line = 0; line < 4; ++line) {
    char record[64];
    unsigned sum = 0x10 + static_cast<unsigned>(line * 16);
    std::snprintf(record, sizeof record, ":10%04X00", line * 16);
    hex += record;
    for (int i = 0; i < 16; ++i) {
      const unsigned byte = static_cast<unsigned>(line * 16 + i + 1);
      sum += byte;
      std::snprintf(record, sizeof record, "%02X", byte);
      hex += record;
    }
    std::snprintf(record, sizeof record, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    hex += record;
  }
  return hex + ":00000001FF\r\n";
}

TEST(CliProgramTest, DownloadsThenProgramsThreeChipsOneEnterEachAndVerifies) {
  SimWriter sim(KVLWRITER_SIM);
  const std::string device = sim.Device();
  ASSERT_FALSE(device.empty());
  const fs::path dir = fs::temp_directory_path() / ("kvl-e2e-program-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("KVLWRITER_CONFIG_DIR", dir.c_str(), 1);
  const fs::path file = dir / "prog.hex";
  std::ofstream(file, std::ios::binary) << SmallProgram();

  // Without read protection, so that the last chip can be verified afterwards.
  ChildProcess cli(KVLWRITER_CLI, {"--port", device, "--password", "", "--auto", "blank,verify",
                                   "download", file.string(), "program", "--count", "3", "verify"});
  for (int chip = 1; chip <= 3; ++chip) {
    const std::string line = "芯片 " + std::to_string(chip) + ": 成功  自动编程已成功完成\n";
    ASSERT_TRUE(cli.WaitFor(line)) << cli.output;
    if (chip < 3) {
      ASSERT_TRUE(sim.Command("insert mtp", "blank MTP chip inserted"));
      cli.Send("\n");  // the next chip is in the socket
    }
  }
  EXPECT_EQ(cli.WaitExit(), 0) << cli.output;
  const std::string& out = cli.output;
  EXPECT_NE(out.find("编程内存检查和 =  "), std::string::npos) << out;
  EXPECT_NE(out.find("合计: 成功 3 块, 失败 0 块\n校验芯片成功\n"), std::string::npos) << out;
  fs::remove_all(dir);
}

TEST(CliProgramTest, ABadChipIsCountedAndALinkFaultEndsTheSeriesUncounted) {
  SimWriter sim(KVLWRITER_SIM);
  const std::string device = sim.Device();
  ASSERT_FALSE(device.empty());
  const fs::path dir = fs::temp_directory_path() / ("kvl-e2e-badchip-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("KVLWRITER_CONFIG_DIR", dir.c_str(), 1);
  const fs::path file = dir / "prog.hex";
  std::ofstream(file, std::ios::binary) << SmallProgram();

  ChildProcess cli(KVLWRITER_CLI, {"--port", device, "--password", "", "--auto", "verify",
                                   "download", file.string(), "program", "--count", "3"});
  ASSERT_TRUE(cli.WaitFor("芯片 1: 成功")) << cli.output;
  ASSERT_TRUE(sim.Command("fault refuse", "refuse"));
  cli.Send("\n");
  ASSERT_TRUE(cli.WaitFor("芯片 2: 失败  ")) << cli.output;
  ASSERT_TRUE(sim.Command("fault silence", "silence"));
  cli.Send("\n");
  EXPECT_EQ(cli.WaitExit(), 1) << cli.output;
  EXPECT_NE(cli.output.find("芯片 3: 中止  "), std::string::npos) << cli.output;
  EXPECT_NE(cli.output.find("合计: 成功 1 块, 失败 1 块\n"), std::string::npos) << cli.output;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kvl::test
