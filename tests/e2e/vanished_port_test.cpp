// A writer that vanishes in the middle of an operation: kvlwriter-sim, pacing its line at the
// real rate, is killed while the command line reads the writer's memory. The operation ends
// within two seconds with the text that names the port, and a new kvlwriter-sim serving on
// the same link path is found there again.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "link/link_texts.h"
#include "support/child_process.h"

namespace kvl {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

class VanishedPortTest : public ::testing::Test {
 protected:
  VanishedPortTest() {
    dir = std::filesystem::temp_directory_path() / ("kvl-vanish-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    link = (dir / "com1").string();
  }
  ~VanishedPortTest() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  std::string link;
};

TEST_F(VanishedPortTest, ARangeReadEndsNamingThePortAndANewWriterOnTheSamePathIsFound) {
  {
    test::ChildProcess sim(KVLWRITER_SIM, {"--link", link, "--realistic"});
    ASSERT_TRUE(sim.WaitFor("virtual writer on")) << sim.output;
    // 64 KiB at 38400 baud: about twenty seconds of reading, unless the writer goes.
    test::ChildProcess cli(KVLWRITER_CLI, {"-v", "--port", link, "--password", "", "--start", "0",
                                           "--end", "FFFF", "save-hex",
                                           (dir / "memory.hex").string()});
    ASSERT_TRUE(cli.WaitFor("地址:")) << cli.output;  // -v: the progress texts as they come

    sim.Signal(SIGKILL);
    const auto killed = steady_clock::now();
    EXPECT_EQ(cli.WaitExit(seconds(30)), 1) << cli.output;
    EXPECT_LT(steady_clock::now() - killed, seconds(2));
    EXPECT_NE(cli.output.find(text::PortLost(link)), std::string::npos) << cli.output;
  }

  test::ChildProcess again(KVLWRITER_SIM, {"--link", link});
  ASSERT_TRUE(again.WaitFor("virtual writer on")) << again.output;
  test::ChildProcess detect(KVLWRITER_CLI, {"--port", link, "detect"});
  EXPECT_EQ(detect.WaitExit(), 0) << detect.output;
  EXPECT_NE(detect.output.find("OK, 已检测到 KVL-V2.0A 连接在端口 " + link), std::string::npos)
      << detect.output;
  again.Send("quit\n");
  again.WaitExit();
}

}  // namespace
}  // namespace kvl
