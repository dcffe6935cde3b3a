#pragma once
// kvlwriter-sim run as a process for end-to-end tests: it serves on a pseudo-terminal and
// takes run-time commands on its standard input.
#include <string>
#include <vector>

#include "support/child_process.h"

namespace kvl::test {

class SimWriter {
 public:
  // withStderr puts what the writer says on standard error (its --trace) into Output().
  explicit SimWriter(const char* program, const std::vector<std::string>& args = {},
                     bool withStderr = false)
      : process_(program, args, withStderr) {}
  ~SimWriter() {
    if (killed_) return;
    process_.Send("quit\n");
    process_.WaitExit();
  }

  // Ends the writer at once, as a pulled cable or a crash would: its pseudo-terminal goes.
  void Kill() {
    process_.Signal(SIGKILL);
    process_.WaitExit();
    killed_ = true;
  }

  // The device the writer serves on, from its first line.
  std::string Device() {
    const std::string marker = "virtual writer on ";
    if (!process_.WaitFor("\n")) return {};
    const std::string& out = process_.output;
    const auto at = out.find(marker);
    if (at == std::string::npos) return {};
    return out.substr(at + marker.size(), out.find('\n', at) - at - marker.size());
  }
  // Everything the writer printed so far (its --trace lines, the replies to commands).
  const std::string& Output() const { return process_.output; }
  // A run-time command; true when its reply came.
  bool Command(const std::string& line, const std::string& reply) {
    process_.Send(line + "\n");
    return process_.WaitFor(reply);
  }

 private:
  ChildProcess process_;
  bool killed_ = false;
};

}  // namespace kvl::test
