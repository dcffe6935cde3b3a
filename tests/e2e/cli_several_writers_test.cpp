// Several writers at once from one command line: kvlwriter-sim processes on pseudo-terminals,
// each downloading, programming a series of chips and verifying, every line the command line
// prints marked with its writer; one writer's fault, restart or death ends that writer alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "config/offline_texts.h"
#include "link/link_texts.h"
#include "platform/pty_pair.h"
#include "sim_writer.h"

namespace kvl::test {
namespace {

// Sixteen bytes of code at 0000.
constexpr const char* kProgram =
    ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
// Without a blank check, so that the chip in each socket may be programmed again and again.
constexpr const char* kSeries =
    "--password '' --yes --auto verify download prog.hex program --count 3 verify";

// The writers, each a kvlwriter-sim tracing the commands it carries out.
struct Writers {
  explicit Writers(int count, const std::vector<std::vector<std::string>>& args = {}) {
    for (int i = 0; i < count; ++i) {
      std::vector<std::string> own{"--trace"};
      if (static_cast<std::size_t>(i) < args.size()) {
        own.insert(own.end(), args[i].begin(), args[i].end());
      }
      sims.push_back(std::make_unique<SimWriter>(KVLWRITER_SIM, own, true));
      devices.push_back(sims.back()->Device());
    }
  }
  std::string PortWords() const {
    std::string words;
    for (const std::string& d : devices) words += "--port '" + d + "' ";
    return words;
  }
  std::vector<std::unique_ptr<SimWriter>> sims;
  std::vector<std::string> devices;
};

std::string Mark(const std::string& device) { return "[" + device + "] "; }

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when line is whole and one writer's: it starts with a writer's mark and holds no other.
bool OneWritersLine(const std::string& line, const std::vector<std::string>& devices) {
  int marks = 0;
  bool first = false;
  for (const std::string& d : devices) {
    marks += static_cast<int>(Count(line, Mark(d)));
    first = first || line.rfind(Mark(d), 0) == 0;
  }
  return first && marks == 1;
}

// The writer's own record: chips programmed, and verifies (each chip's and any later one).
void ExpectWriterDid(SimWriter& sim, std::size_t programmed, std::size_t verified) {
  ASSERT_TRUE(sim.Command("show", "armed faults:")) << sim.Output();
  EXPECT_EQ(Count(sim.Output(), "command 18 (program chip from programmer memory)"), programmed);
  EXPECT_EQ(Count(sim.Output(), "command 9 (verify chip)"), verified);
}

class CliSeveralWritersTest : public CliFolderTest {
 protected:
  void SetUp() override {
    CliFolderTest::SetUp();
    Write("prog.hex", kProgram);
  }
};

TEST_F(CliSeveralWritersTest, EveryWriterProgramsAndVerifiesEachChipItsLinesWholeAndMarked) {
  struct Case {
    int writers;
    bool json;
  };
  for (const Case& c : {Case{2, false}, Case{4, false}, Case{2, true}}) {
    SCOPED_TRACE(std::to_string(c.writers) + (c.json ? " writers, --json" : " writers"));
    Writers w(c.writers);
    const CliRun run = Run(w.PortWords() + (c.json ? "--json " : "") + kSeries);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    for (int i = 0; i < c.writers; ++i) {
      const std::string& device = w.devices[i];
      if (c.json) {
        // download, program, verify and the tally, each an object naming the writer.
        EXPECT_EQ(Count(run.out, "\"port\":\"" + device + "\""), 4u) << run.out;
        EXPECT_CONTAINS(run.out, "{\"command\":\"tally\",\"exitCode\":0,\"ok\":true,\"port\":\"" +
                                     device + "\",\"good\":3,\"bad\":0,\"linkFault\":false}\n");
      } else {
        for (int chip = 1; chip <= 3; ++chip) {
          EXPECT_CONTAINS(run.out, Mark(device) + "芯片 " + std::to_string(chip) +
                                       ": 成功  自动编程已成功完成\n");
        }
        EXPECT_CONTAINS(run.out, Mark(device) + "校验芯片成功\n");
        EXPECT_CONTAINS(run.out, Mark(device) + "编程器合计: 成功 3 块, 失败 0 块, 连接故障: 无, 完成\n");
        EXPECT_CONTAINS(run.err, Mark(device) + "下载: 100% (16/16 字节)\n");
      }
      ExpectWriterDid(*w.sims[i], 3, 4);
    }
    const std::string all = "编程器 " + std::to_string(c.writers) + " 台: 完成 " +
                            std::to_string(c.writers) + " 台, 失败 0 台";
    for (const std::string& line : Lines(run.out)) {
      if (c.json) {
        EXPECT_TRUE(line.front() == '{' && line.back() == '}') << line;
      } else {
        EXPECT_TRUE(OneWritersLine(line, w.devices) || line == all) << line;
      }
    }
    for (const std::string& line : Lines(run.err)) EXPECT_TRUE(OneWritersLine(line, w.devices)) << line;
  }
}

TEST_F(CliSeveralWritersTest, AWriterWithAFaultFailsAloneAndTheOthersFinish) {
  Writers w(3);
  ASSERT_TRUE(w.sims[1]->Command("fault voltage", "fault armed"));
  const CliRun run = Run(w.PortWords() + "--trace trace.txt " + kSeries);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  const std::string bad = Mark(w.devices[1]);
  EXPECT_CONTAINS(run.out, bad + "芯片 1: 失败  ");
  EXPECT_CONTAINS(run.out, bad + "芯片 3: 成功  ");
  EXPECT_CONTAINS(run.out, bad + "编程器合计: 成功 2 块, 失败 1 块, 连接故障: 无, 失败\n");
  EXPECT_LACKS(run.out, bad + "校验芯片成功");  // the failed series ends its chain
  ExpectWriterDid(*w.sims[1], 2, 2);           // the first chip stopped at its erase
  for (int i : {0, 2}) {
    EXPECT_CONTAINS(run.out, Mark(w.devices[i]) + "校验芯片成功\n");
    EXPECT_CONTAINS(run.out, Mark(w.devices[i]) + "编程器合计: 成功 3 块, 失败 0 块, 连接故障: 无, 完成\n");
    ExpectWriterDid(*w.sims[i], 3, 4);
  }
  EXPECT_CONTAINS(run.out, "编程器 3 台: 完成 2 台, 失败 1 台\n");
  // One trace for all writers, each of its lines naming the port.
  const std::string trace = ReadWholeFile(dir / "trace.txt");
  for (const std::string& device : w.devices) {
    EXPECT_EQ(Count(trace, " " + device + " open\n"), 1u) << trace;
  }
}

TEST_F(CliSeveralWritersTest, AWriterKilledOrRestartedMidRunFailsAlone) {
  ::setenv("KVLWRITER_CONFIG_DIR", dir.c_str(), 1);
  for (const bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "killed" : "restarted");
    // The middle writer works at the real pace (seconds for the download, half a second per
    // chip), so that it is still at work when it goes or restarts after its first chip.
    Writers w(3, {{}, {"--realistic"}, {}});
    std::vector<std::string> args;
    for (const std::string& d : w.devices) args.insert(args.end(), {"--port", d});
    args.insert(args.end(), {"-q", "--password", "", "--yes", "--auto", "verify", "download",
                             (dir / "prog.hex").string(), "program", "--count", "3", "verify"});
    ChildProcess cli(KVLWRITER_CLI, args);
    const std::string hit = Mark(w.devices[1]);
    ASSERT_TRUE(cli.WaitFor(hit + "芯片 1: 成功", std::chrono::seconds(60))) << cli.output;
    if (kill) {
      w.sims[1]->Kill();
    } else {
      ASSERT_TRUE(w.sims[1]->Command("reset", "reset announced"));
    }
    EXPECT_EQ(cli.WaitExit(std::chrono::seconds(60)), 1) << cli.output;
    // The series ends there, the chip not counted against; a killed writer's port is named.
    EXPECT_CONTAINS(cli.output, hit + "芯片 2: 中止  " + (kill ? text::PortLost(w.devices[1]) : ""));
    EXPECT_CONTAINS(cli.output, hit + "编程器合计: 成功 1 块, 失败 0 块, 连接故障: 有, 失败\n");
    for (int i : {0, 2}) {
      EXPECT_CONTAINS(cli.output, Mark(w.devices[i]) + "编程器合计: 成功 3 块, 失败 0 块, 连接故障: 无, 完成\n");
      ExpectWriterDid(*w.sims[i], 3, 4);
    }
    EXPECT_CONTAINS(cli.output, "编程器 3 台: 完成 2 台, 失败 1 台\n");
  }
}

TEST_F(CliSeveralWritersTest, CtrlCStopsEveryWritersSeries) {
  // Both at the real pace, so that the series are still running at the Ctrl-C.
  Writers w(2, {{"--realistic"}, {"--realistic"}});
  ::setenv("KVLWRITER_CONFIG_DIR", dir.c_str(), 1);
  std::vector<std::string> args;
  for (const std::string& d : w.devices) args.insert(args.end(), {"--port", d});
  args.insert(args.end(), {"-q", "--password", "", "--yes", "--auto", "verify", "download",
                           (dir / "prog.hex").string(), "program", "--count", "6"});
  ChildProcess cli(KVLWRITER_CLI, args);
  ASSERT_TRUE(cli.WaitFor("芯片 1: 成功", std::chrono::seconds(60))) << cli.output;
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.WaitExit(std::chrono::seconds(60)), 1) << cli.output;
  for (const std::string& device : w.devices) {
    // The chip at work when Ctrl-C came is finished, and perhaps the next; no more.
    EXPECT_LACKS(cli.output, Mark(device) + "芯片 4:");
    EXPECT_CONTAINS(cli.output, Mark(device) + "编程器合计: ");
  }
  EXPECT_CONTAINS(cli.output, "编程器 2 台: 完成 0 台, 失败 2 台\n");
}

TEST_F(CliSeveralWritersTest, OnATerminalThePasswordIsAskedOnceAndProgressComesAsMarkedLines) {
  Writers w(2);
  PtyPair terminal;
  ASSERT_TRUE(terminal.Ok());
  // Held open so that the master never sees the terminal hang up.
  const int slave = ::open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  terminal.Send({'\n'});  // the virtual writer's empty password, typed ahead
  const CliRun run = RunCliIn(dir, w.PortWords() + "lock off download prog.hex",
                              "<" + terminal.SlavePath(), terminal.SlavePath());
  std::string shown;
  for (std::vector<std::uint8_t> got;
       !(got = terminal.Receive(1, std::chrono::milliseconds(200))).empty();) {
    shown.append(got.begin(), got.end());
  }
  ::close(slave);
  EXPECT_EQ(run.exitCode, 0) << run.out << shown;
  EXPECT_EQ(Count(shown, "请输入操作密码: "), 1u) << shown;
  EXPECT_LACKS(shown, "\r\033[K");  // no bar redrawn in place
  for (const std::string& device : w.devices) {
    EXPECT_CONTAINS(run.out, Mark(device) + text::kWriterUnlockedNow);
    // The terminal turns the line ends into CR LF.
    EXPECT_CONTAINS(shown, Mark(device) + "下载: 100% (16/16 字节)\r\n");
  }
}

TEST_F(CliSeveralWritersTest, WhatSeveralWritersCannotShareIsRefusedBeforeAnyStarts) {
  struct Case {
    const char* words;
    const char* refusal;
  };
  for (const Case& c : {
           Case{"--port /dev/null --port /dev/null detect", "端口重复: /dev/null"},
           Case{"--port com3 --port COM3 detect", "端口重复: COM3"},
           Case{"--virtual --port COM1 --port COM2 detect", "--virtual 只有一台编程器"},
           Case{"--port auto --port COM2 detect", "多个 --port 时不能使用 auto"},
           Case{"--port COM1 --port COM2 download prog.hex program --count 2",
                "无法在芯片之间等待 Enter: 请加 --yes"},
           Case{"--port COM1 --port COM2 save-hex out.hex", "save-hex 只写一个文件"},
           Case{"--port COM1 --port COM2 download -", "多台编程器不能共用标准输入或标准输出"},
       }) {
    const CliRun run = Run(c.words);
    EXPECT_EQ(run.exitCode, 2) << c.words << "\n" << run.err;
    EXPECT_CONTAINS(run.err, c.refusal);
  }
}

}  // namespace
}  // namespace kvl::test
