/*
 * Forwards the TerminalCalls interface straight to tcgetattr, tcsetattr with TCSANOW and ioctl,
 * returning their results unchanged; SystemTerminalCalls hands every caller the same
 * function-local static instance.
 */
#include "platform/terminal_calls.h"

#include <sys/ioctl.h>

namespace kvl {
namespace {

class SystemCalls final : public TerminalCalls {
 public:
  int GetAttributes(int fd, termios* attributes) override { return ::tcgetattr(fd, attributes); }
  int SetAttributes(int fd, const termios& attributes) override {
    return ::tcsetattr(fd, TCSANOW, &attributes);
  }
  int ModemLines(int fd, unsigned long request, int* lines) override {
    return ::ioctl(fd, request, lines);
  }
};

}  // namespace

TerminalCalls& SystemTerminalCalls() {
  // Stateless: every port may share it.
  static SystemCalls calls;
  return calls;
}

}  // namespace kvl
