// A writer that vanishes in the middle of an operation: the kvlwriter-sim process ends while
// the command line is at work, and its pseudo-terminal closes under the program. Every kind
// of operation ends within two seconds with the text that names the port as its last word,
// and a new kvlwriter-sim serving on the same link path is found there again.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/link_texts.h"
#include "support/child_process.h"

namespace kvl {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;
using test::ChildProcess;

class VanishedPortTest : public ::testing::Test {
 protected:
  VanishedPortTest() {
    dir = std::filesystem::temp_directory_path() / ("kvl-vanish-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    link = (dir / "com1").string();
  }
  ~VanishedPortTest() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<ChildProcess> StartSim(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--link", link};
    args.insert(args.end(), extra.begin(), extra.end());
    auto sim = std::make_unique<ChildProcess>(KVLWRITER_SIM, args);
    EXPECT_TRUE(sim->WaitFor("virtual writer on")) << sim->output;
    return sim;
  }
  // The command line on the link path with its two output streams together, in the test's
  // own folder for settings and files.
  std::unique_ptr<ChildProcess> StartCli(const std::string& arguments) {
    const std::string shell = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                              "' KVLWRITER_CONFIG_DIR='" + dir.string() + "' exec '" KVLWRITER_CLI
                              "' --port '" + link + "' --password '' --yes " + arguments + " 2>&1";
    return std::make_unique<ChildProcess>("/bin/sh", std::vector<std::string>{"-c", shell});
  }
  // The last status a run printed; the tally that ends `program` comes after it.
  static std::string LastStatus(std::string out) {
    for (;;) {
      while (!out.empty() && out.back() == '\n') out.pop_back();
      const std::size_t start = out.find_last_of('\n') + 1;
      if (out.compare(start, 7, "合计:") != 0) return out.substr(start);
      out.erase(start);
    }
  }
  // A new writer on the same link path answers a fresh run: nothing of the lost one lingers.
  void ExpectFoundAgain() {
    auto again = StartSim();
    auto detect = StartCli("detect");
    EXPECT_EQ(detect->WaitExit(), 0) << detect->output;
    EXPECT_NE(detect->output.find("OK, 已检测到 KVL-V2.0A 连接在端口 " + link), std::string::npos)
        << detect->output;
    again->Send("quit\n");
    again->WaitExit();
  }

  std::filesystem::path dir;
  std::string link;
};

// One row per kind of operation: the command chain, and the operation whose command block
// the writer answers "OK" before it vanishes (so the program is inside that operation).
struct VanishCase {
  const char* name;
  const char* commands;
  int operation;
};

// Shown by name where a test lists its parameter.
void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

const VanishCase kCases[] = {
    {"Detection", "detect", 1},
    {"ConfigurationRead", "config", 37},
    {"DownloadStream", "download sample.hex", 2},
    {"MemoryChecksum", "download sample.hex", 5},
    {"AutoProgramming", "download sample.hex program --count 2", 18},
    {"AutoProgrammingVerify", "download sample.hex program --count 2", 9},
    {"Verify", "download sample.hex verify", 9},
    {"BlankCheck", "blank", 6},
    {"ChipChecksum", "chip-sum", 4},
    {"Erase", "erase", 7},
    {"Protection", "protect hw", 13},
    {"CopyChip", "copy chip", 14},
    {"CopyMasterChip", "copy master", 26},
    {"StorageInitialisation", "init-storage", 41},
    {"SaveHex", "save-hex out.hex", 3},
    {"MemoryView", "view 0 --source chip", 16},
    {"PasswordCheck", "counters clear", 29},
    {"PasswordChange", "password-change --new-password ''", 28},
    {"CounterSettings", "counters set --success 1 --failure 0 --max 10", 32},
    {"CounterClear", "counters clear", 35},
    {"CountingPause", "counters pause", 36},
    {"WriterLock", "lock on", 33},
    {"Buzzer", "buzzer off", 34},
    {"IdCodeSettings", "id set --rom 100 --start 1 --step 1 --enable", 31},
    {"EepromInitialisation", "product-code set ab12cd34 --service-code 517382649", 30},
    {"MasterChip", "download sample.hex master", 21},
};

class VanishedPortKindsTest : public VanishedPortTest,
                              public ::testing::WithParamInterface<VanishCase> {};

TEST_P(VanishedPortKindsTest, EndsWithinTwoSecondsNamingThePort) {
  const VanishCase& c = GetParam();
  std::filesystem::copy_file(KVL_SAMPLE_HEX, dir / "sample.hex",
                             std::filesystem::copy_options::overwrite_existing);
  auto sim = StartSim();
  sim->Send("vanish " + std::to_string(c.operation) + "\n");
  ASSERT_TRUE(sim->WaitFor("vanish armed")) << sim->output;

  auto cli = StartCli(c.commands);
  EXPECT_EQ(sim->WaitExit(seconds(30)), 128 + SIGKILL) << "the writer never vanished";
  const auto vanished = steady_clock::now();
  EXPECT_EQ(cli->WaitExit(seconds(30)), 1) << cli->output;
  EXPECT_LT(steady_clock::now() - vanished, seconds(2)) << cli->output;
  // The status line itself, or `program`'s line for the chip, which ends with it.
  const std::string last = LastStatus(cli->output);
  const std::string lost = text::PortLost(link);
  EXPECT_TRUE(last.size() >= lost.size() && last.ends_with(lost)) << cli->output;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.hex")) << "a part of the memory was saved";

  ExpectFoundAgain();
}

INSTANTIATE_TEST_SUITE_P(Operations, VanishedPortKindsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VanishCase>& p) { return std::string(p.param.name); });

// The line paced at the real rate and the process killed from outside halfway through a
// 64 KiB read: the read stops there, not after its time-outs for the missing rest.
TEST_F(VanishedPortTest, ARangeReadKilledHalfwayEndsNamingThePort) {
  auto sim = StartSim({"--realistic"});
  // 64 KiB at 38400 baud: about twenty seconds of reading, unless the writer goes.
  auto cli = StartCli("-v --start 0 --end FFFF save-hex memory.hex");
  ASSERT_TRUE(cli->WaitFor("地址:")) << cli->output;  // -v: the progress texts as they come

  sim->Signal(SIGKILL);
  sim->WaitExit();
  const auto killed = steady_clock::now();
  EXPECT_EQ(cli->WaitExit(seconds(30)), 1) << cli->output;
  EXPECT_LT(steady_clock::now() - killed, seconds(2));
  EXPECT_EQ(LastStatus(cli->output), text::PortLost(link)) << cli->output;

  ExpectFoundAgain();
}

}  // namespace
}  // namespace kvl
