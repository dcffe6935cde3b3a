#pragma once
// A program run as a child process for end-to-end tests, with its standard input and
// output on pipes. Waits are bounded polls on its output, never sleeps; a child still
// running when the object goes is killed.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace kvl::test {

class ChildProcess {
 public:
  // withStderr: standard error joins standard output in output (a --trace, say).
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               bool withStderr = false) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      if (withStderr) ::dup2(out[1], STDERR_FILENO);
      ::close(in[1]);
      ::close(out[0]);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~ChildProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) ::close(stdin_);
    if (stdout_ >= 0) ::close(stdout_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Output read until it contains text, end of output, or the deadline.
  bool WaitFor(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (output.find(text) == std::string::npos) {
      if (!ReadMore(until)) return false;
    }
    return true;
  }
  // Reads until the child closes its output, then collects its exit status (-1 when the
  // deadline passed first).
  int WaitExit(std::chrono::seconds deadline = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (ReadMore(until)) {
    }
    if (std::chrono::steady_clock::now() >= until) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Send(const std::string& text) {
    [[maybe_unused]] ssize_t w = ::write(stdin_, text.data(), text.size());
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
    char buffer[1024];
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

}  // namespace kvl::test
