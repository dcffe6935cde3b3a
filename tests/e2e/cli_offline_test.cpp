// kvlwriter-cli's offline-setting commands against kvlwriter-sim, which keeps the writer's
// EEPROM from one command to the next, so that `config` shows what each command left.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sim_writer.h"

namespace {

namespace fs = std::filesystem;

// Here out holds standard output and error together.
struct CliRun {
  int exitCode = -1;
  std::string out;
};

// One kvlwriter-sim per test; nobody answers on a terminal.
class CliOfflineTest : public ::testing::Test {
 protected:
  // sim is a member and is started before SetUp runs. Its device path is taken here, and an empty
  // one stops the test.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kvl-e2e-offline-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    device = sim.Device();
    ASSERT_FALSE(device.empty());
  }
  void TearDown() override { fs::remove_all(dir); }

  CliRun Run(const std::string& arguments) {
    // Every run goes to the same simulator through --port, so EEPROM changes made by one run are
    // seen by the next. With stdin from /dev/null, unanswered questions meet end of input.
    const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                                "' KVLWRITER_CONFIG_DIR='" + dir.string() +
                                "' timeout 60 '" KVLWRITER_CLI "' --port '" + device + "' " +
                                arguments + " </dev/null 2>&1";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) run.out += chunk.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // prog.hex in the test's folder, holding kSampleHex.
  void WriteSampleHex() const;

  fs::path dir;
  kvl::test::SimWriter sim{KVLWRITER_SIM};
  std::string device;
};

// 32 bytes, 10 .. 2F, from address 0.
constexpr const char* kSampleHex =
    ":10000000101112131415161718191A1B1C1D1E1F78\n"
    ":10001000202122232425262728292A2B2C2D2E2F68\n"
    ":00000001FF\n";

void CliOfflineTest::WriteSampleHex() const {
  // Written in text mode, keeping kSampleHex's LF line ends.
  std::FILE* f = std::fopen((dir / "prog.hex").c_str(), "w");
  std::fputs(kSampleHex, f);
  std::fclose(f);
}

#define EXPECT_SHOWS(run, text) \
  EXPECT_NE((run).out.find(text), std::string::npos) << "expected: " << (text) << "\n" << (run).out

TEST_F(CliOfflineTest, CounterCommandsShowInTheConfiguration) {
  const CliRun set =
      Run("--password '' --yes counters set --success 120 --failure 4 --max 5000 --limit");
  ASSERT_EQ(set.exitCode, 0) << set.out;
  EXPECT_SHOWS(set, "计数器已成功设置!\n");
  const CliRun paused = Run("--password '' --yes counters pause");
  ASSERT_EQ(paused.exitCode, 0) << paused.out;
  EXPECT_SHOWS(paused, "机内烧写计数器已暂停计数\n");

  // config needs no password and reads the settings back from the simulator.
  CliRun config = Run("config");
  EXPECT_SHOWS(config, "成功计数: 120\n");
  EXPECT_SHOWS(config, "计数上限值: 5000\n");
  EXPECT_SHOWS(config, "计数上限: 开\n");
  EXPECT_SHOWS(config, "暂停计数: 开\n");

  // Resuming and then clearing must reset both the pause and the success count.
  ASSERT_EQ(Run("--password '' --yes counters resume").exitCode, 0);
  ASSERT_EQ(Run("--password '' --yes counters clear").exitCode, 0);
  config = Run("config");
  EXPECT_SHOWS(config, "暂停计数: 关\n");
  EXPECT_SHOWS(config, "成功计数: 0\n");
}

TEST_F(CliOfflineTest, RefusedOrUnansweredChangesWriteNothing) {
  struct Case {
    const char* arguments;
    int exitCode;
    const char* shown;
  } cases[] = {
      {"--password '' --yes counters set --success 500 --failure 0 --max 500 --limit", 1,
       "计数器最大计数值必须大于计数器初始值"},
      {"--password '' counters clear", 1, "操作未完成"},
      {"buzzer off", 1, "确实要关闭机内蜂鸣器报警么?"},
      {"--password wrong --yes counters set --success 1 --failure 0 --max 9", 1,
       "密码输入错误!该操作无法继续!"},
      {"--password '' --yes counters set --success 1x --failure 0 --max 9", 2, "--success"},
  };
  // A known baseline of 7 and 90 is set first, so the refused cases can be shown to leave it
  // unchanged.
  ASSERT_EQ(Run("--password '' --yes counters set --success 7 --failure 0 --max 90").exitCode, 0);
  // Success 500 with maximum 500 is refused, so the maximum must be strictly greater. Clear and
  // buzzer off without --yes stop at their question. A malformed number is a usage error, code 2,
  // naming its option.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_SHOWS(run, c.shown);
  }
  // None of the refused runs reached the EEPROM: the counters still read 7 and 90, and the buzzer
  // is still on.
  const CliRun config = Run("config");
  EXPECT_SHOWS(config, "成功计数: 7\n");
  EXPECT_SHOWS(config, "计数上限值: 90\n");
  EXPECT_SHOWS(config, "蜂鸣器: 开\n");
}

TEST_F(CliOfflineTest, LockedWriterRefusesWorkUntilUnlocked) {
  // lock on and lock off take a password but no --yes.
  const CliRun lock = Run("--password '' lock on");
  ASSERT_EQ(lock.exitCode, 0) << lock.out;
  EXPECT_SHOWS(lock, "已设定编程器为锁定状态\n");
  EXPECT_SHOWS(Run("config"), "烧写器锁定: 开\n");

  // While the writer is locked, even a confirmed counter change is refused with code 1.
  const CliRun refused = Run("--password '' --yes counters clear");
  EXPECT_EQ(refused.exitCode, 1) << refused.out;
  EXPECT_SHOWS(refused, "编程器已被锁定,请先解除锁定状态!\n");

  const CliRun unlock = Run("--password '' lock off");
  ASSERT_EQ(unlock.exitCode, 0) << unlock.out;
  EXPECT_SHOWS(unlock, "已解除编程器锁定状态\n");
  EXPECT_EQ(Run("--password '' --yes counters clear").exitCode, 0);
}

TEST_F(CliOfflineTest, ALockedWriterRefusesAutoProgrammingUntilUnlocked) {
  WriteSampleHex();
  // Locked after the download (a locked writer takes no download at all): the sequence is
  // refused before it sends anything.
  const CliRun refused =
      Run("--password '' --yes --start 0 --end 1F download prog.hex lock on program --count 1");
  EXPECT_EQ(refused.exitCode, 1) << refused.out;
  EXPECT_SHOWS(refused, "编程器已被锁定,请先解除锁定后再行操作!");

  ASSERT_EQ(Run("--password '' lock off").exitCode, 0);
  // The same line without "lock on" completes programming, so the earlier refusal came from the
  // lock.
  const CliRun programmed = Run("--password '' --yes --start 0 --end 1F download prog.hex program --count 1");
  EXPECT_EQ(programmed.exitCode, 0) << programmed.out;
  EXPECT_SHOWS(programmed, "自动编程已成功完成");
}

TEST_F(CliOfflineTest, DownloadThenMasterLeavesAVerifiedMasterChipAndAnEmptyMemory) {
  WriteSampleHex();
  // download and master run in one invocation, so master works on the code just downloaded.
  const CliRun master = Run("--password '' --yes download prog.hex master");
  ASSERT_EQ(master.exitCode, 0) << master.out;
  EXPECT_SHOWS(master, "编程母片制作成功!");

  const CliRun chip = Run("--password '' view 0 --source master");
  ASSERT_EQ(chip.exitCode, 0) << chip.out;
  // The master chip's first row holds the first 16 sample bytes, 10 to 1F.
  EXPECT_SHOWS(chip, "\n00000 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n");
  const CliRun memory = Run("--password '' view 0");
  ASSERT_EQ(memory.exitCode, 0) << memory.out;
  // The programming memory reads erased afterwards.
  EXPECT_SHOWS(memory, "\n00000 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n");
}

TEST_F(CliOfflineTest, BuzzerOffNeedsYes) {
  // Switching off asks a question, and --yes answers it.
  const CliRun off = Run("--yes buzzer off");
  ASSERT_EQ(off.exitCode, 0) << off.out;
  EXPECT_SHOWS(off, "机内蜂鸣报警系统已关闭\n");
  EXPECT_SHOWS(Run("config"), "蜂鸣器: 关\n");
  const CliRun on = Run("buzzer on");  // switching on asks nothing
  ASSERT_EQ(on.exitCode, 0) << on.out;
  EXPECT_SHOWS(Run("config"), "蜂鸣器: 开\n");
}

TEST_F(CliOfflineTest, ProductCodeInitialisesTheEepromToFactoryValues) {
  // Counters and buzzer are changed first, so the initialisation can be seen to undo both.
  ASSERT_EQ(Run("--password '' --yes counters set --success 3 --failure 0 --max 40 --limit").exitCode, 0);
  ASSERT_EQ(Run("--yes buzzer off").exitCode, 0);

  // A wrong service code is refused with code 1.
  const CliRun wrong = Run("product-code set ab12cd34 --service-code 51738265");
  EXPECT_EQ(wrong.exitCode, 1) << wrong.out;
  EXPECT_SHOWS(wrong, "非法操作!!");

  // The access code is compared on its first 8 characters. -v shows the stages on the way.
  const CliRun init = Run("-v product-code set ab12cd34 --service-code 517382649");
  ASSERT_EQ(init.exitCode, 0) << init.out;
  EXPECT_SHOWS(init, "正在写入EROM初始数据.....\n");
  EXPECT_SHOWS(init, "正在写入EEROM编程器密码配置.....\n");
  EXPECT_SHOWS(init, "初始化EEROM完成!!!\n");

  const CliRun config = Run("config");
  for (const char* shown : {"自动编程选项: 自动校验, 自动读保护, 自动硬件写保护, 使能SMART\n",
                            "蜂鸣器: 开\n", "计数上限: 关\n", "ROM地址: 0FC00\n", "起始数据: 0\n",
                            "增量: 1\n", "成功计数: 0\n", "计数上限值: 10000\n"}) {
    EXPECT_SHOWS(config, shown);
  }
  // The simulator's own show command reports the stored product code.
  EXPECT_TRUE(sim.Command("show", "product code: 4142313243443334"));
}

TEST_F(CliOfflineTest, IdCodeSettingsShowInTheConfiguration) {
  const CliRun set = Run("--password '' id set --rom fc10 --start 16777215 --step 123 --enable");
  ASSERT_EQ(set.exitCode, 0) << set.out;
  EXPECT_SHOWS(set, "自动序列号增量系统已成功设置!\n");
  CliRun config = Run("config");
  EXPECT_SHOWS(config, "ID码写入功能: 开\n");
  EXPECT_SHOWS(config, "ROM地址: 0FC10\n");
  EXPECT_SHOWS(config, "起始数据: 16777215\n");
  EXPECT_SHOWS(config, "增量: 12\n");

  // ROM address FFFD is refused with code 1 and its own message, not the generic not-done text.
  const CliRun invalid = Run("--password '' id set --rom FFFD --start 1 --step 1 --enable");
  EXPECT_EQ(invalid.exitCode, 1) << invalid.out;
  EXPECT_SHOWS(invalid, "无效的ROM地址设置!");
  EXPECT_EQ(invalid.out.find("操作未完成"), std::string::npos) << invalid.out;

  ASSERT_EQ(Run("--password '' id set --rom 0 --start 0 --step 0 --disable").exitCode, 0);
  config = Run("config");
  EXPECT_SHOWS(config, "ID码写入功能: 关\n");
  EXPECT_SHOWS(config, "ROM地址: 0FC10\n");  // switched off, the values kept
}

TEST_F(CliOfflineTest, MasterWithoutDownloadedCodeSaysSo) {
  // Master with no downloaded code fails with code 1. Its message carries the program-name prefix,
  // and the generic not-done text is absent.
  const CliRun master = Run("--password '' --yes master");
  EXPECT_EQ(master.exitCode, 1) << master.out;
  EXPECT_SHOWS(master, "kvlwriter-cli: ");
  EXPECT_EQ(master.out.find("操作未完成"), std::string::npos) << master.out;
}

}  // namespace
