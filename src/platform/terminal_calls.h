#pragma once
// The terminal calls the serial port makes to set the line and the modem lines, behind an
// interface so that tests can see what the port asks of a real UART (a pseudo-terminal
// shows neither parity settings nor DTR and RTS).
#include <termios.h>

namespace kvl {

class TerminalCalls {
 public:
  virtual ~TerminalCalls() = default;
  // tcgetattr / tcsetattr(TCSANOW); 0 or -1 with errno set.
  virtual int GetAttributes(int fd, termios* attributes) = 0;
  virtual int SetAttributes(int fd, const termios& attributes) = 0;
  // ioctl with an int argument: TIOCMGET, TIOCMBIS, TIOCMBIC; 0 or -1 with errno set.
  virtual int ModemLines(int fd, unsigned long request, int* lines) = 0;
};

// The system's calls, for every port the program really opens.
TerminalCalls& SystemTerminalCalls();

}  // namespace kvl
