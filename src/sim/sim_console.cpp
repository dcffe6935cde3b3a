/*
 * Implements the run-time console of the virtual writer: one text line goes to a VirtualWriter
 * call, and the result comes back as a ConsoleOutcome. Each command changes the writer at once and
 * sets a reply, except save and quit, which only set flags for the caller to act on.
 * ParseConsoleNumber reads the numeric arguments, and ConsoleHelp lists the commands and the known
 * fault names.
 */
#include "sim/sim_console.h"

#include <sstream>

namespace kvl {

std::string ConsoleHelp() {
  std::string faults;
  // Each fault name gets a leading space, so the list lines up after the indentation on the help
  // line below.
  for (Fault f : AllFaults()) faults += " " + std::string(FaultName(f));
  return "Run-time commands (standard input or --control FILE), one per line:\n"
         "  reset                 the writer restarts: sends KVL20ARESET, loses its memory\n"
         "  fault NAME            arm a fault for the next command that can show it; NAME:\n"
         "                       " + faults + "\n"
         "  fault clear           disarm every fault\n"
         "  vanish [OP]           the writer disappears (the process ends, its pty closes) once\n"
         "                        it has answered OK to the next command (of operation OP)\n"
         "  insert [mtp|otp]      put a fresh blank chip into the socket (default mtp)\n"
         "  remove                take the chip out of the socket\n"
         "  dirty ADDR [VALUE]    make the socket chip non-blank at ADDR (hex; VALUE hex, 00)\n"
         "  show                  print the writer's state\n"
         "  save                  save the state now (with --state)\n"
         "  quit                  save (with --state) and exit\n"
         "  help                  this list\n";
}

// Accepts digits in the default base (16 when hexDefault, else 10), an optional 0x prefix that
// forces hex, and, only when not hexDefault, a K or M suffix that scales by 1024 or 1024*1024. For
// example "64K" gives 65536, "0x10" gives 16, and "1F" with hexDefault gives 31. On failure *value
// is left untouched.
bool ParseConsoleNumber(const std::string& text, std::uint32_t* value, bool hexDefault) {
  if (text.empty()) return false;
  std::string digits = text;
  std::uint64_t scale = 1;
  const char last = digits.back();
  // The suffix is taken only in decimal-default mode, because in hex mode a trailing letter could
  // be a digit.
  if (!hexDefault && (last == 'k' || last == 'K' || last == 'm' || last == 'M')) {
    scale = (last == 'k' || last == 'K') ? 1024 : 1024 * 1024;
    digits.pop_back();
  }
  int base = hexDefault ? 16 : 10;
  // The prefix needs at least one digit after it, so "0x" alone stays as it is and then fails on
  // the 'x'.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits = digits.substr(2);
    base = 16;
  }
  // Eight digits at most keeps v well inside 64 bits before scaling. Eight hex digits always fit
  // 32 bits, but something like "99999999M" does not and is caught by the range check below.
  if (digits.empty() || digits.size() > 8) return false;
  std::uint64_t v = 0;
  for (char c : digits) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    // Characters that are not digits map to 99, so they fail in every base, and so does a hex
    // letter in decimal mode.
    if (d >= base) return false;
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  v *= scale;
  if (v > 0xFFFFFFFFu) return false;
  *value = static_cast<std::uint32_t>(v);
  return true;
}

// Only the first three whitespace-separated words count; anything after them is ignored. An empty
// or blank line returns an empty outcome.
ConsoleOutcome RunConsoleCommand(VirtualWriter& writer, const std::string& line) {
  std::istringstream in(line);
  std::string command, arg1, arg2;
  in >> command >> arg1 >> arg2;
  ConsoleOutcome out;
  if (command.empty()) return out;
  if (command == "reset") {
    writer.AnnounceReset();
    out.reply = "reset announced; programmer memory lost";
  } else if (command == "fault") {
    if (arg1 == "clear") {
      writer.ClearFaults();
      out.reply = "faults cleared";
    } else if (auto fault = ParseFault(arg1)) {
      writer.InjectFault(*fault);
      out.reply = "fault armed: " + arg1;
    } else {
      out.reply = "unknown fault '" + arg1 + "'; type help";
    }
  } else if (command == "vanish") {
    std::uint32_t operation = 0;
    if (arg1.empty()) {
      writer.ArmVanish(std::nullopt);
      out.reply = "vanish armed";
    } else if (ParseConsoleNumber(arg1, &operation, false) && operation <= 0xFF) {
      writer.ArmVanish(static_cast<std::uint8_t>(operation));
      out.reply = "vanish armed for operation " + arg1;
    } else {
      out.reply = "usage: vanish [OP], OP a decimal operation code";
    }
  } else if (command == "insert") {
    // A missing kind means MTP.
    if (arg1.empty() || arg1 == "mtp" || arg1 == "otp") {
      writer.InsertChip(arg1 == "otp" ? ChipKind::kOtp : ChipKind::kMtp);
      out.reply = "blank " + std::string(arg1 == "otp" ? "OTP" : "MTP") + " chip inserted";
    } else {
      out.reply = "insert takes mtp or otp";
    }
  } else if (command == "remove") {
    writer.RemoveChip();
    out.reply = "socket empty";
  } else if (command == "dirty") {
    std::uint32_t address = 0;
    std::uint32_t value = 0;
    // ADDR and VALUE are hex by default; VALUE stays 0 when it is not given and must fit a byte.
    if (!ParseConsoleNumber(arg1, &address, true) ||
        (!arg2.empty() && (!ParseConsoleNumber(arg2, &value, true) || value > 0xFF))) {
      out.reply = "usage: dirty ADDR [VALUE], both hexadecimal";
    } else if (address >= writer.SocketChip().size()) {
      out.reply = "address outside the chip";
    } else {
      writer.DirtyChip(address, static_cast<std::uint8_t>(value));
      out.reply = "socket chip dirty at " + arg1;
    }
  } else if (command == "show") {
    out.reply = writer.Describe();
  } else if (command == "save") {
    // save and quit leave the reply empty; the caller prints nothing and handles the flag itself.
    out.save = true;
  } else if (command == "quit" || command == "exit") {
    out.quit = true;
  } else if (command == "help") {
    out.reply = ConsoleHelp();
  } else {
    out.reply = "unknown command '" + command + "'; type help";
  }
  return out;
}

}  // namespace kvl
