#pragma once
// kvlwriter-sim run as a process for end-to-end tests: it serves on a pseudo-terminal and
// takes run-time commands on its standard input.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace kvl::test {

// kvlwriter-sim as the writer: it keeps its password and its chip between commands. Its
// output is read with a deadline, never slept on.
class SimWriter {
 public:
  explicit SimWriter(const char* program) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(program, program, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~SimWriter() {
    if (pid_ <= 0) return;
    Send("quit");
    ::close(stdin_);
    // Its output ends when it exits; past the deadline it is killed.
    const auto until = Deadline();
    while (ReadMore(until)) {
    }
    if (!ended_) ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(stdout_);
  }

  // The device the writer serves on, from its first line.
  std::string Device() {
    const std::string marker = "virtual writer on ";
    if (!WaitFor("\n")) return {};
    const auto at = output_.find(marker);
    if (at == std::string::npos) return {};
    return output_.substr(at + marker.size(), output_.find('\n', at) - at - marker.size());
  }
  // A run-time command; true when its reply came.
  bool Command(const std::string& line, const std::string& reply) {
    Send(line);
    return WaitFor(reply);
  }

 private:
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(stdin_, text.data(), text.size());
  }
  static std::chrono::steady_clock::time_point Deadline() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(30);
  }
  // Reads what arrives before until; false once the output ended or time is up.
  bool ReadMore(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd fd{stdout_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[1024];
    const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    output_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  // Reads until text appears, the output ends, or the deadline passes.
  bool WaitFor(const std::string& text) {
    const auto until = Deadline();
    while (output_.find(text) == std::string::npos) {
      if (!ReadMore(until)) return false;
    }
    return true;
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  std::string output_;
  bool ended_ = false;
};

}  // namespace kvl::test
