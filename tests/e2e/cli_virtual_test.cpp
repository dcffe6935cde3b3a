// kvlwriter-cli as a user runs it: a subprocess on the built-in virtual writer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Result of one run: exitCode stays -1 when popen fails or the child does not exit normally; out
// holds standard output alone, because standard error is sent to /dev/null.
struct CliRun {
  int exitCode = -1;
  std::string out;
};

// Runs the command line with a private settings folder; `timeout` bounds a hung run.
CliRun RunCli(const std::string& arguments, const std::filesystem::path& configDir) {
  // The settings folder reaches the command line through the environment, and arguments are pasted
  // in unquoted as shell words, so one string can carry several options.
  const std::string command = "KVLWRITER_CONFIG_DIR='" + configDir.string() +
                              "' timeout 60 '" KVLWRITER_CLI "' " + arguments + " 2>/dev/null";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  // fgets stops at a newline or at 4095 bytes, so a longer line arrives in pieces that are
  // appended in order and out still gets the whole text.
  std::array<char, 4096> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) run.out += chunk.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class CliVirtualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep parallel test processes and separate tests
    // from sharing one settings folder.
    configDir = std::filesystem::temp_directory_path() /
                ("kvl-e2e-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(configDir);
  }
  void TearDown() override { std::filesystem::remove_all(configDir); }
  std::filesystem::path configDir;
};

TEST_F(CliVirtualTest, DetectFindsTheWriterOnCom1) {
  // The final text alone; with -v every text on the way as well.
  const CliRun run = RunCli("--virtual detect", configDir);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out, "OK, 已检测到 KVL-V2.0A 连接在端口 COM1\n");
  const CliRun verbose = RunCli("--virtual -v detect", configDir);
  EXPECT_EQ(verbose.exitCode, 0) << verbose.out;
  EXPECT_NE(verbose.out.find("初始化KVL-V2.0A,请稍候......\nOK, 已检测到 KVL-V2.0A 连接在端口 COM1\n"),
            std::string::npos)
      << verbose.out;
  EXPECT_TRUE(std::filesystem::is_empty(configDir)) << "the virtual run writes no settings";
}

TEST_F(CliVirtualTest, ConfigPrintsTheWritersConfigurationDecoded) {
  const CliRun run = RunCli("--virtual config", configDir);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  for (const char* line : {"芯片Vdd: 5.0V\n", "芯片Vpp: 12V\n", "ROM地址: 0FC00\n",
                           "增量: 1\n", "计数上限值: 10000\n", "蜂鸣器: 开\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
}

TEST_F(CliVirtualTest, JsonGivesOneResultObject) {
  const CliRun run = RunCli("--virtual --json config", configDir);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.front(), '{');
  // The first newline being the last character proves the output is exactly one line, ending in a
  // newline.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
  for (const char* member : {"\"command\":\"config\"", "\"ok\":true", "\"exitCode\":0",
                             "\"writerFound\":true", "\"idRomAddress\":\"0FC00\""}) {
    EXPECT_NE(run.out.find(member), std::string::npos) << member << "\n" << run.out;
  }
}

TEST_F(CliVirtualTest, ExitCodesTellFailureFromUsage) {
  struct Case {
    const char* arguments;
    int exitCode;
    const char* shown;
  };
  // Exit code 2 marks usage errors (no port chosen, a value out of range, no arguments at all); 1
  // marks a failure to reach the named port.
  for (const Case c : {
           Case{"detect", 2, "请点击相应的COM端口以启动编程器连接"},
           Case{"--port /dev/kvl-no-such-port detect", 1,
                "编程器连接错误,编程器可能正忙,请稍候再试! 串口设备 /dev/kvl-no-such-port 不存在"},
           Case{"--port /dev/null detect", 1, "/dev/null 不是串口设备"},
           Case{"--virtual --vdd 7 detect", 2, ""},
           Case{"--virtual --start 12345 config", 2, ""},
           Case{"", 2, ""},
       }) {
    const CliRun run = RunCli(c.arguments, configDir);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.out;
    // For cases whose shown text is empty, find returns 0, so only the exit code is checked.
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.arguments << "\n" << run.out;
  }
}

}  // namespace
