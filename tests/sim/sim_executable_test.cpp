// kvlwriter-sim as a user runs it: started as a process, it prints its device, the real
// link talks to it over the pty, and it ends cleanly on quit, SIGTERM or SIGINT, saving its
// state. Waits are bounded polls on its output, never sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/posix_serial_port.h"
#include "sim_fixture.h"
#include "support/child_process.h"

namespace kvl::test {
namespace {

namespace fs = std::filesystem;

struct EndCase {
  const char* name;
  int signal;  // 0: the quit command
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class SimExecutableTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(SimExecutableTest, ServesOnItsPtyAndEndsCleanlyKeepingItsState) {
  const fs::path dir = fs::temp_directory_path() /
                       ("kvl_sim_exe_" + std::to_string(::getpid()) + GetParam().name);
  fs::create_directories(dir);
  const std::string link = (dir / "com1").string();
  const std::string state = (dir / "state").string();
  {
    ChildProcess sim(KVLWRITER_SIM_PATH, {"--link", link, "--state", state});
    ASSERT_TRUE(sim.WaitFor("virtual writer on " + link)) << sim.output;

    RealClock clock;
    Station station;
    RecordingOperator op;
    Link linkLayer(station, op, clock);
    std::string error;
    station.Port = PosixSerialPort::Open("COM1", link, &error);
    ASSERT_NE(station.Port, nullptr) << error;
    station.Block.WriteSignature();
    station.Block.SetOperation(34);  // buzzer off, kept in the state file
    station.Block.SetFlags(0);
    ASSERT_TRUE(linkLayer.LinkUp()) << op.LastStatus();
    std::array<std::uint8_t, 8> reply{};
    linkLayer.ReadReply(reply.data(), reply.size(), 2, 50);
    EXPECT_TRUE(ReplyIs(reply.data(), "OK"));
    station.Port.reset();

    if (GetParam().signal == 0) {
      sim.Send("quit\n");
    } else {
      sim.Signal(GetParam().signal);
    }
    EXPECT_EQ(sim.WaitExit(), 0) << sim.output;
    EXPECT_NE(sim.output.find("state saved"), std::string::npos) << sim.output;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the symlink is removed at exit";
  WriterState saved;
  std::string error;
  ASSERT_TRUE(LoadWriterState(saved, state, &error)) << error;
  EXPECT_EQ(saved.eeprom.flags & flag_bit::kBuzzerOn, 0);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Endings, SimExecutableTest,
                         ::testing::Values(EndCase{"Quit", 0}, EndCase{"Sigterm", SIGTERM},
                                           EndCase{"Sigint", SIGINT}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kvl::test
