// kvlwriter-cli as one invocation of several commands, and what it prints where: final
// texts on standard output, progress and notes on standard error (a bar on a terminal, plain
// lines elsewhere), options before or after the commands, standard input and output as "-",
// and the commands that need no writer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <thread>

#include "cli_run.h"
#include "platform/pty_pair.h"

namespace kvl::test {
namespace {

namespace fs = std::filesystem;

// One data record holding 01 02 03 04 at address 0, as the view below shows, then an end record.
// Their sum 1+2+3+4 = 0x0A is the 000A checksum expected throughout.
constexpr const char* kTwoRecords = ":0400000001020304F2\r\n:00000001FF\r\n";
// The fresh virtual writer's memory from 0 to 1F: erased.
constexpr const char* kErasedHex =
    ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\r\n"
    ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0\r\n";

class CliChainTest : public CliFolderTest {};

// Four spellings of one run must each write the same erased range to their own file. The empty
// password is given as --password=, --password='' or --password '', and the options go before,
// after or around save-hex.
TEST_F(CliChainTest, OptionsGoBeforeOrAfterTheCommandsAndAnEmptyPasswordIsAPassword) {
  struct Case {
    const char* arguments;
    const char* file;
  };
  for (const Case& c : {
           Case{"--virtual --password= --start 0 --end 1F save-hex a.hex", "a.hex"},
           Case{"--virtual --password='' --start=0 --end=1F save-hex b.hex", "b.hex"},
           Case{"save-hex c.hex --virtual --password '' --start 0 --end 1F", "c.hex"},
           Case{"--virtual save-hex d.hex --end 1F --password= --start 0", "d.hex"},
       }) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ReadWholeFile(dir / c.file), kErasedHex);
  }
  // An option after the command is taken too; on the virtual writer the port is reported as COM1.
  const CliRun detect = Run("detect --virtual");
  EXPECT_EQ(detect.exitCode, 0) << detect.err;
  EXPECT_EQ(detect.out, "OK, 已检测到 KVL-V2.0A 连接在端口 COM1\n");
}

// Every case here runs with no writer except verify, which ends with code 2 and the hint to choose
// a COM port.
TEST_F(CliChainTest, CommandsThatNeedNoWriterRunWithoutAPort) {
  Write("two.hex", kTwoRecords);
  struct Case {
    const char* arguments;
    int exitCode;
    const char* shown;
  };
  // No --port, no --virtual and no remembered port.
  for (const Case& c : {
           // The buffer sum covers the loaded range 00000~00003. In the download case the memory
           // checksum line is expected twice, 000A both times.
           Case{"--debug-mode load two.hex", 0, "调入代码成功!\n起始地址(HEX): 0000\n"},
           Case{"load two.hex buffer-sum", 0, "缓冲区检查和 =  000A  (00000~00003)\n"},
           Case{"--debug-mode load two.hex view 0",
                0, "当前显示代码区段:  00000~000FF\nADDR   0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F\n"
                   "00000 01 02 03 04 FF FF"},
           Case{"--debug-mode view 12G", 1, "显示地址设置错误!\n"},
           Case{"--debug-mode download two.hex mem-sum", 0,
                "编程内存检查和 =  000A\n编程内存检查和 =  000A\n"},
           Case{"load two.hex verify", 2, "请点击相应的COM端口以启动编程器连接\n"},
       }) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // A substring check: the grid row needs only its first cells, the four loaded bytes followed
    // by FF where nothing was loaded.
    EXPECT_CONTAINS(run.out, c.shown);
  }
}

TEST_F(CliChainTest, DashIsStandardInputForLoadAndStandardOutputForSaveHex) {
  Write("two.hex", kTwoRecords);
  // The second argument feeds the file to standard input, so load reads it through "-", and the
  // JSON names the path "-".
  const CliRun load = Run("--json load -", "<two.hex");
  EXPECT_EQ(load.exitCode, 0) << load.out << load.err;
  EXPECT_CONTAINS(load.out, "\"path\":\"-\",\"start\":\"0000\",\"end\":\"0003\",\"checksum\":\"000A\"");

  const CliRun save = Run("--virtual --password '' --start 0 --end 1F save-hex -");
  EXPECT_EQ(save.exitCode, 0) << save.err;
  // Equality, not a substring: standard output carries the HEX text alone, while the saved-to
  // notice goes to standard error.
  EXPECT_EQ(save.out, kErasedHex) << "the HEX text alone on standard output";
  EXPECT_CONTAINS(save.err, "代码文件文件已成功保存在: -\n");
}

// Refusals end with code 1 and usage errors with code 2. The detect success text must never
// appear: a command after a refusal doesn't run, and neither does any command on a line with a
// usage error. In "detect load", for example, the missing FILE stops detect too.
TEST_F(CliChainTest, RefusalsAndUsageErrorsStopTheRest) {
  struct Case {
    const char* arguments;
    int exitCode;
    const char* out;
    const char* err;
  };
  for (const Case& c : {
           // The window's refusal without a download, and nothing after it runs.
           Case{"--virtual verify detect", 1, "[警 告] 编程内存中无代码调入,请打开相关的\n", ""},
           Case{"--virtual mem-sum", 1, "[警 告] 编程内存中无代码调入", ""},
           Case{"--virtual program --count 2", 1, "[警 告] 编程内存中无代码调入", ""},
           Case{"--virtual --start 10 --end 5 detect", 2, "", "起始地址不能大于终止地址"},
           Case{"--virtual bogus", 2, "", "无法识别的命令: bogus"},
           Case{"--virtual detect load", 2, "", "缺少必需的参数 FILE"},
           Case{"--virtual --chip xyz detect", 2, "", "--chip 的值 xyz 无效, 可选: otp,mtp"},
           Case{"--virtual --chip otp protect smart", 2, "", "当前芯片类型不支持该选项"},
       }) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_CONTAINS(run.out, c.out);
    EXPECT_CONTAINS(run.err, c.err);
    EXPECT_LACKS(run.out, "OK, 已检测到");
  }
}

TEST_F(CliChainTest, JsonGivesOneValidObjectPerCommandEvenForNamesThatAreNotUtf8) {
  Write("\xff.hex", kTwoRecords);
  const CliRun run = Run("--virtual --json detect load '\xff.hex' verify");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  std::istringstream lines(run.out);
  std::vector<std::string> objects;
  for (std::string line; std::getline(lines, line);) objects.push_back(line);
  ASSERT_EQ(objects.size(), 3u) << run.out;
  EXPECT_CONTAINS(objects[0], "{\"command\":\"detect\",\"exitCode\":0,\"ok\":true");
  EXPECT_CONTAINS(objects[1], "\"path\":\"\\ufffd.hex\"");
  EXPECT_CONTAINS(objects[2], "{\"command\":\"verify\",\"exitCode\":1,\"ok\":false");
  EXPECT_LACKS(run.out, "\xff");
}

// Standard error on a pseudo-terminal: what the child writes there is read on the master.
class TerminalReader {
 public:
  // thread_ is declared last, so master_, stop_ and text_ are initialised before the thread starts
  // reading.
  explicit TerminalReader(int master) : master_(master), thread_([this] { Read(); }) {}
  ~TerminalReader() { Stop(); }
  // Joins before returning, so text_ is read only after the reader thread has finished. A second
  // call, as from the destructor, finds the thread not joinable and just returns the text.
  const std::string& Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  void Read() {
    char buffer[1024];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      // The 50 ms timeout bounds how long Stop waits; a timeout or a poll error just loops back to
      // check the flag.
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) text_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  int master_;
  std::atomic<bool> stop_{false};
  std::string text_;
  std::thread thread_;
};

TEST_F(CliChainTest, ProgressIsABarOnATerminalPlainLinesOnAPipeAndNothingWithQuiet) {
  const std::string save = "--virtual --password '' --start 0 --end FFF save-hex m.hex";

  const CliRun piped = Run(save);
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  std::size_t lines = 0;
  // Counts each occurrence of the plain progress prefix, searching on from one past the last hit.
  for (auto at = piped.err.find("保存HEX: "); at != std::string::npos;
       at = piped.err.find("保存HEX: ", at + 1)) {
    ++lines;
  }
  EXPECT_GE(lines, 2u) << piped.err;
  // One line per tenth, 0% through 100%, gives at most 11 lines.
  EXPECT_LE(lines, 11u) << "at most one line per tenth\n" << piped.err;
  // The range 0 to FFF is 0x1000 = 4096 bytes, and the final line reports all of them.
  EXPECT_CONTAINS(piped.err, "保存HEX: 100% (4096/4096 字节)\n");
  // On a pipe there is no carriage return; the redrawn bar is only for terminals.
  EXPECT_LACKS(piped.err, "\r");
  EXPECT_LACKS(piped.out, "读取编程内存数据") << "no line per block";

  // With -q, standard error must be empty, and standard output holds only the saved-to line.
  const CliRun quiet = Run("-q " + save);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, "代码文件文件已成功保存在: " + (dir / "m.hex").string() + "\n");

  PtyPair terminal;
  ASSERT_TRUE(terminal.Ok());
  // Held open so that the master never sees the terminal hang up between writers.
  const int slave = ::open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  TerminalReader reader(terminal.Master());
  // Standard input is /dev/null, and the slave's path is passed as the fourth argument; the
  // progress is read from the master.
  const CliRun live = RunCliIn(dir, save, "</dev/null", terminal.SlavePath());
  const std::string shown = reader.Stop();
  ::close(slave);
  EXPECT_EQ(live.exitCode, 0);
  // On the terminal each redraw goes back to the line start and erases the line with ESC [K before
  // drawing the bar.
  EXPECT_CONTAINS(shown, "\r\033[K保存HEX [");
  EXPECT_CONTAINS(shown, "剩余 ");
  EXPECT_LACKS(shown, "保存HEX: ");
  EXPECT_EQ(live.out, quiet.out) << "the result alone on standard output";
}

}  // namespace
}  // namespace kvl::test
