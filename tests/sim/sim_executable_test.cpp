// kvlwriter-sim as a user runs it: started as a process, it prints its device, the real
// link talks to it over the pty, and it ends cleanly on quit, SIGTERM or SIGINT, saving its
// state. Waits are bounded polls on its output, never sleeps.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/posix_serial_port.h"
#include "sim_fixture.h"

namespace kvl::test {
namespace {

namespace fs = std::filesystem;

class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& args) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(in[1]);
      ::close(out[0]);
      std::vector<char*> argv{const_cast<char*>(KVLWRITER_SIM_PATH)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(KVLWRITER_SIM_PATH, argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~SimProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) ::close(stdin_);
    if (stdout_ >= 0) ::close(stdout_);
  }

  // Output read until it contains text, end of output, or the deadline.
  bool WaitFor(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (output.find(text) == std::string::npos) {
      if (!ReadMore(until)) return false;
    }
    return true;
  }
  // Reads until the process closes its output, then collects its exit status.
  int WaitExit(std::chrono::seconds deadline = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (ReadMore(until)) {
    }
    if (std::chrono::steady_clock::now() >= until) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Send(const std::string& line) {
    [[maybe_unused]] ssize_t w = ::write(stdin_, line.data(), line.size());
  }
  void Signal(int sig) { ::kill(pid_, sig); }

  std::string output;

 private:
  bool ReadMore(std::chrono::steady_clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{stdout_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[512];
    ssize_t n = ::read(stdout_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  bool exited_ = false;
};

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
    SimProcess sim({"--link", link, "--state", state});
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
