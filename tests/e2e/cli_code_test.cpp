// kvlwriter-cli's code-file, memory-view and password commands as a user runs them: each a
// subprocess on the built-in virtual writer, or on kvlwriter-sim when the writer has to keep
// its state from one command to the next.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim_writer.h"

namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when popen fails or the process doesn't exit normally.
struct CliRun {
  int exitCode = -1;
  std::string out;
};

// Binary mode keeps the CR LF line ends that the saved-file check compares.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test works in a folder of its own, which is also the home directory (where locked
// files go) and the settings folder; nobody answers on a terminal.
class CliCodeTest : public ::testing::Test {
 protected:
  // The process id and the test name keep concurrent runs and separate tests in folders of their
  // own.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kvl-e2e-code-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }

  // `timeout` ends a hung run; the wait is for the process to exit.
  CliRun Run(const std::string& arguments) {
    // Arguments are pasted into a shell line, so their quotes are shell quotes, and '' passes an
    // empty password. Standard input is /dev/null, so any question meets end of input. Standard
    // error is discarded, so only standard output is checked.
    const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                                "' KVLWRITER_CONFIG_DIR='" + dir.string() +
                                "' timeout 60 '" KVLWRITER_CLI "' " + arguments +
                                " </dev/null 2>/dev/null";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) run.out += chunk.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  fs::path dir;
};

// A substring check that prints the expected text and the whole output on failure.
#define EXPECT_SHOWS(run, text) \
  EXPECT_NE((run).out.find(text), std::string::npos) << "expected: " << (text) << "\n" << (run).out

constexpr const char* kTwoRecords = ":0400000001020304F2\r\n:00000001FF\r\n";

TEST_F(CliCodeTest, LoadShowsTheRangeAndChecksumOrWhyNot) {
  Write("two.hex", kTwoRecords);
  // bad.hex differs from two.hex's first record only in its last byte, the record checksum, and
  // must be refused with the line-checksum error.
  Write("bad.hex", ":0400000001020304F3\r\n");
  struct Case {
    const char* arguments;
    int exitCode;
    std::vector<const char*> shown;
  };
  for (const Case& c : {
           Case{"--virtual load two.hex", 0,
                {"调入代码成功!\n", "起始地址(HEX): 0000\n", "终止地址(HEX): 0003\n",
                 "检查和: 000A\n"}},
           Case{"--virtual load bad.hex", 1, {"代码文件错误[行检查和错误]\n"}},
           Case{"--virtual load missing.hex", 2, {}},
           Case{"--virtual load", 2, {}},
       }) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    for (const char* text : c.shown) EXPECT_SHOWS(run, text);
    // No failing case may print a checksum line.
    if (c.exitCode != 0) {
      EXPECT_EQ(run.out.find("检查和:"), std::string::npos) << run.out;
    }
  }
}

TEST_F(CliCodeTest, SaveHexWritesTheRangeThatLoadReadsBack) {
  // 0 to 1F is 32 bytes, written as two 16-byte records.
  const CliRun save = Run("--virtual --password '' --start 0 --end 1F save-hex saved.hex");
  ASSERT_EQ(save.exitCode, 0) << save.out;
  EXPECT_SHOWS(save, "代码文件文件已成功保存在: " + (dir / "saved.hex").string() + "\n");
  // The fresh writer's memory is erased: two records of 0xFF, CR LF, no end record.
  EXPECT_EQ(ReadFile(dir / "saved.hex"),
            ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\r\n"
            ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0\r\n");

  const CliRun load = Run("--virtual --json load saved.hex");
  EXPECT_EQ(load.exitCode, 0) << load.out;
  // Reading back gives the same range, and its checksum is 32 × 0xFF = 8160 = 0x1FE0.
  EXPECT_SHOWS(load, "\"start\":\"0000\",\"end\":\"001F\",\"checksum\":\"1FE0\"");
}

TEST_F(CliCodeTest, SaveHexFailuresWriteNothingAndSaySo) {
  struct Case {
    const char* arguments;
    int exitCode;
    const char* shown;
  };
  for (const Case& c : {
           Case{"--virtual --password wrong save-hex out.hex", 1, "密码输入错误!该操作无法继续!\n"},
           Case{"--virtual save-hex out.hex", 1, ""},  // no password given, nobody to ask
           Case{"--virtual --password '' save-hex no-such-dir/out.hex", 2, "保存文件错误!\n"},
       }) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_SHOWS(run, c.shown);
    EXPECT_EQ(run.out.find("已成功保存"), std::string::npos) << run.out;
    // Checked after every case, so no case may leave out.hex in the test folder.
    EXPECT_FALSE(fs::exists(dir / "out.hex"));
  }
}

TEST_F(CliCodeTest, ViewPrintsTheGridFromTheAlignedAddress) {
  // view 123 starts at the 16-byte boundary below, 0x120, and shows 256 bytes: from 00120 to 0x120
  // + 0xFF = 0021F, with the last row at 00210.
  const CliRun run = Run("--virtual --password '' view 123");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_SHOWS(run, "当前显示代码区段:  00120~0021F\n");
  std::string row = "00120";
  for (int c = 0; c < 16; ++c) row += " FF";
  EXPECT_SHOWS(run, "ADDR   0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F\n" + row + "\n");
  EXPECT_SHOWS(run, "\n00210 FF");

  const CliRun bad = Run("--virtual --password '' view 12G45");
  // A non-hex digit in the address is refused with code 1, and no grid is printed.
  EXPECT_EQ(bad.exitCode, 1) << bad.out;
  EXPECT_SHOWS(bad, "显示地址设置错误!\n");
  EXPECT_EQ(bad.out.find("ADDR"), std::string::npos) << "no grid after a failure";
}

TEST_F(CliCodeTest, LockFileNeedsYesAndLoadsBackWithItsPassword) {
  Write("prog.hex", kTwoRecords);
  // Without --yes the question meets end of input, and the lock is declined with code 1.
  const CliRun declined = Run("--virtual --password '' lock-file prog.hex");
  EXPECT_EQ(declined.exitCode, 1) << declined.out;
  EXPECT_FALSE(fs::exists(dir / "prog.kvl"));

  const CliRun locked = Run("--virtual --password '' --yes --json lock-file prog.hex");
  ASSERT_EQ(locked.exitCode, 0) << locked.out;
  // The locked file keeps the HEX file's stem, takes the .kvl extension and lands in the same
  // folder.
  EXPECT_SHOWS(locked, "\"path\":\"" + (dir / "prog.kvl").string() + "\"");
  ASSERT_TRUE(fs::exists(dir / "prog.kvl"));

  // Loading the .kvl with the same password gives back the HEX file's end address and checksum.
  const CliRun load = Run("--virtual --password '' load prog.kvl");
  EXPECT_EQ(load.exitCode, 0) << load.out;
  EXPECT_SHOWS(load, "终止地址(HEX): 0003\n");
  EXPECT_SHOWS(load, "检查和: 000A\n");
}

TEST_F(CliCodeTest, AfterPasswordChangeTheOldPasswordIsRefusedAndTheNewOneReadsTheChip) {
  // Each run is a separate process on the same simulator device, so the password change must last
  // in the simulator between runs.
  kvl::test::SimWriter sim(KVLWRITER_SIM);
  const std::string device = sim.Device();
  ASSERT_FALSE(device.empty());
  ASSERT_TRUE(sim.Command("dirty 123 41", "socket chip dirty"));
  const std::string port = "--port '" + device + "' ";

  const CliRun change = Run(port + "--password '' password-change --new-password abc");
  ASSERT_EQ(change.exitCode, 0) << change.out;
  EXPECT_SHOWS(change, "密码修改成功! 请您牢记新密码!\n");

  // The empty password that worked before the change must now be refused with code 1.
  const CliRun old = Run(port + "--password '' view 120 --source chip");
  EXPECT_EQ(old.exitCode, 1) << old.out;
  EXPECT_SHOWS(old, "密码输入错误!该操作无法继续!\n");

  const CliRun fresh = Run(port + "--password abc --json view 120 --source chip --ascii");
  // In the JSON, the 0x41 at 0x123 is the fourth cell of the row, index 0x123 − 0x120 = 3.
  EXPECT_EQ(fresh.exitCode, 0) << fresh.out;
  // 0x41 at 0x123 shows as "A"; the erased cells around it are empty in ASCII mode.
  EXPECT_SHOWS(fresh, "{\"address\":\"00120\",\"cells\":[\"\",\"\",\"\",\"A\",\"\",");
}

}  // namespace
