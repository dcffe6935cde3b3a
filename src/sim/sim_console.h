#pragma once
// The run-time commands of kvlwriter-sim, one line each, read from standard input or a
// control file: reset, fault <name>|clear, insert [mtp|otp], remove, dirty <address>
// [value], show, save, quit, help.
#include <string>

#include "sim/virtual_writer.h"

namespace kvl {

struct ConsoleOutcome {
  std::string reply;  // what to print (may be empty)
  bool save = false;  // the caller saves the state
  bool quit = false;  // the caller saves (when it keeps state) and ends
};

ConsoleOutcome RunConsoleCommand(VirtualWriter& writer, const std::string& line);
// The command list, for --help and "help".
std::string ConsoleHelp();
// A number as typed on the console: decimal, 0x-prefixed hex, or with a K/M suffix.
bool ParseConsoleNumber(const std::string& text, std::uint32_t* value, bool hexDefault = false);

}  // namespace kvl
