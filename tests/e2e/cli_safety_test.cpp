// kvlwriter-cli where things go wrong: a writer that vanishes, a save that cannot finish,
// Ctrl-C, inputs that are no files, results that cannot be written, and the password kept
// out of the process list. Each run is a subprocess with a private home and settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim_writer.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using kvl::test::ChildProcess;
using kvl::test::SimWriter;

struct Shell {
  int exitCode = -1;
  std::string out;  // standard output and standard error
};

class CliSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kvl-e2e-safety-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Environment() const {
    return "HOME='" + dir.string() + "' KVLWRITER_CONFIG_DIR='" + dir.string() + "' ";
  }
  // A shell line around the command line, both output streams collected; `timeout` ends
  // a hung run.
  Shell Sh(const std::string& arguments, const std::string& redirect = "2>&1 </dev/null") {
    const std::string command = "cd '" + dir.string() + "' && " + Environment() +
                                "timeout 60 '" KVLWRITER_CLI "' " + arguments + " " + redirect;
    Shell run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, pipe)) run.out += chunk;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  // The command line as a child whose output can be watched while it runs.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> args{"HOME=" + dir.string(), "KVLWRITER_CONFIG_DIR=" + dir.string(),
                                  KVLWRITER_CLI};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>("/usr/bin/env", args);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  std::size_t Files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
  // The last line a run printed.
  static std::string LastLine(const std::string& out) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.find_last_of('\n') + 1);
  }

  fs::path dir;
};

constexpr const char* kOld = ":0400000001020304F2\r\n";

// A save of 64 KiB takes a page read per 256 bytes, long enough to interrupt it midway.
TEST_F(CliSafetyTest, ASaveThatCannotFinishLeavesTheOldFileAndSaysWhy) {
  enum How { kWriterFault, kWriterKilled, kCtrlC };
  struct Case {
    const char* name;
    How how;
    std::string lastWords;  // how the last status line begins
  } cases[] = {
      {"writer fault on the first page", kWriterFault, "保存文件失败"},
      {"writer killed on a later page", kWriterKilled, "串口 "},
      {"Ctrl-C on a later page", kCtrlC, "用户已中断操作!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimWriter sim(KVLWRITER_SIM);
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    Write("out.hex", kOld);
    if (c.how == kWriterFault) {
      ASSERT_TRUE(sim.Command("fault sum", "fault armed: sum"));
    }
    // -v: every text as it comes, so that the test sees where the save has got to.
    auto cli = Start({"-v", "--port", device, "--password", "", "--start", "0", "--end", "FFFF",
                      "save-hex", "out.hex"});
    if (c.how != kWriterFault) {
      ASSERT_TRUE(cli->WaitFor("地址: 00100~")) << cli->output;
      if (c.how == kWriterKilled) sim.Kill();
      if (c.how == kCtrlC) cli->Signal(SIGINT);
    }
    EXPECT_EQ(cli->WaitExit(std::chrono::seconds(60)), 1) << cli->output;
    EXPECT_EQ(LastLine(cli->output).rfind(c.lastWords, 0), 0u) << cli->output;
    if (c.how == kWriterKilled) {
      EXPECT_NE(LastLine(cli->output).find(device), std::string::npos);
    }
    EXPECT_EQ(Read("out.hex"), kOld);
    EXPECT_EQ(Files(), 1u) << "no temporary file";
  }
}

TEST_F(CliSafetyTest, AWriterThatVanishesBeforeAViewIsNamedLast) {
  SimWriter sim(KVLWRITER_SIM);
  const std::string device = sim.Device();
  ASSERT_FALSE(device.empty());
  auto cli = Start({"-v", "--port", device, "--password", "", "view", "0"});
  ASSERT_TRUE(cli->WaitFor("OK, 已检测到")) << cli->output;
  sim.Kill();
  EXPECT_EQ(cli->WaitExit(std::chrono::seconds(60)), 1) << cli->output;
  const std::string last = LastLine(cli->output);
  EXPECT_EQ(last.rfind("串口 " + device, 0), 0u) << cli->output;
  EXPECT_EQ(cli->output.find("ADDR"), std::string::npos);
}

TEST_F(CliSafetyTest, NonFilesEndWithATextInsteadOfHanging) {
  ASSERT_EQ(::mkfifo((dir / "pipe.hex").c_str(), 0600), 0);
  fs::create_directories(dir / "folder.hex");
  for (const char* name : {"pipe.hex", "folder.hex"}) {
    SCOPED_TRACE(name);
    const Shell run = Sh(std::string("--virtual load ") + name);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
  }
  for (const char* state : {"pipe.hex", "folder.hex"}) {
    SCOPED_TRACE(state);
    const std::string command = "timeout 60 '" KVLWRITER_SIM "' --state '" + (dir / state).string() +
                                "' </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[1024];
    while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
    EXPECT_NE(out.find("is not a regular file"), std::string::npos) << out;
  }
}

TEST_F(CliSafetyTest, ResultsThatCannotBeWrittenMakeTheRunFail) {
  const Shell full = Sh("--virtual config", ">/dev/full 2>&1 </dev/null");
  EXPECT_NE(full.exitCode, 0);
  const Shell ok = Sh("--virtual config", ">/dev/null 2>&1 </dev/null");
  EXPECT_EQ(ok.exitCode, 0);
}

TEST_F(CliSafetyTest, ThePasswordComesFromAFileStandardInputOrTheEnvironment) {
  Write("pw.txt", "wrong\n");
  struct Case {
    const char* name;
    std::string prefix;     // before the command line
    std::string arguments;
    std::string input;      // standard input
    bool accepted;
  } cases[] = {
      {"file", "", "--password-file pw.txt", "", false},
      {"standard input", "", "--password-file -", "\n", true},
      {"environment", "KVLWRITER_PASSWORD= ", "", "", true},
      {"environment, wrong", "KVLWRITER_PASSWORD=wrong ", "", "", false},
      {"--password wins over the environment", "KVLWRITER_PASSWORD=wrong ", "--password ''", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("in.txt", c.input);
    const std::string command = "cd '" + dir.string() + "' && " + Environment() + c.prefix +
                                "timeout 60 '" KVLWRITER_CLI "' --virtual " + c.arguments +
                                " view 0 <in.txt 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.accepted ? 0 : 1) << out;
    EXPECT_EQ(out.find("密码输入错误") == std::string::npos, c.accepted) << out;
  }
  const Shell missing = Sh("--virtual --password-file none.txt view 0");
  EXPECT_EQ(missing.exitCode, 2) << missing.out;
  EXPECT_NE(missing.out.find("none.txt"), std::string::npos) << missing.out;
  const Shell help = Sh("--help");
  EXPECT_NE(help.out.find("进程列表中他人可见"), std::string::npos) << help.out;
}

TEST_F(CliSafetyTest, AnOverLongPasswordIsCutWithAWarning) {
  // The virtual writer's password is empty; "密码密码x" cut to 8 GBK bytes is "密码密码",
  // which the writer refuses, but the cut is said first.
  const Shell run = Sh("--virtual --password '密码密码x' view 0");
  EXPECT_NE(run.out.find("warning: the password is longer than the writer keeps"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("密码密码x"), std::string::npos) << "the password is never shown";
}

}  // namespace
