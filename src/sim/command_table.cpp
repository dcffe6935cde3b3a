/*
 * Turns the writer's commands and state into text. A table maps each command code to its name and
 * to whether it is answered while the writer is locked, and FindCommand searches that table.
 * DescribeBlock and DescribeState build trace and console lines through the printf-style Format.
 * Secret bytes are never printed: they are masked, or for the password shown only as set or empty.
 */
#include "sim/command_table.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "sim/virtual_writer.h"

namespace kvl {
namespace {

// Codes rise with gaps, for example 8, 15 and 17 have no entry. The last entry has a null name,
// ends the table and is never matched.
constexpr std::array<CommandInfo, 46> kCommands{{
    {1, "link test", true},
    {2, "download to programmer memory", false},
    {3, "read programmer memory", false},
    {4, "chip checksum", false},
    {5, "programmer memory checksum", false},
    {6, "blank check", false},
    {7, "erase MTP chip", false},
    {9, "verify chip", false},
    {10, "enable SMART", false},
    {11, "enable read protection", false},
    {12, "enable LDC protection", false},
    {13, "enable hardware write protection", false},
    {14, "copy chip into programmer memory", false},
    {16, "read chip", false},
    {18, "program chip from programmer memory", false},
    {20, "initialise programmer memory", false},
    {21, "program master chip", false},
    {22, "read master chip", false},
    {23, "prepare programmer memory for the master chip", false},
    {25, "verify master chip", false},
    {26, "copy master chip into programmer memory", false},
    {28, "change operation password", false},
    {29, "check operation password", true},
    {30, "initialise EEPROM configuration", false},
    {31, "store ID code settings", false},
    {32, "store counter settings", false},
    {33, "lock or unlock", true},
    {34, "buzzer on or off", false},
    {35, "clear counter", false},
    {36, "pause or resume counting", false},
    {37, "read configuration", true},
    {38, "write master chip configuration", false},
    {39, "write ID code", false},
    {40, "program chip from the PC's stream", false},
    {41, "initialise programmer storage", false},
    {42, "read product code", true},
    {43, "enable SMART (debug sequence)", false},
    {50, "code view", false},
    {51, "code view: set address", false},
    {52, "code view: ASCII", false},
    {53, "code view: previous page", false},
    {54, "code view: next page", false},
    {55, "code view: programmer memory", false},
    {56, "code view: chip", false},
    {57, "code view: master chip", false},
    {0, nullptr, false},
}};

// Formats into a fixed 512-byte buffer, so vsnprintf cuts longer output to 511 characters and
// terminates it; the returned string is never longer than that.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Writes two uppercase hex digits per byte with no separator, so bytes 0x0A 0xFF give "0AFF"; an n
// of zero gives an empty string.
std::string Hex(const std::uint8_t* p, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += Format("%02X", unsigned{p[i]});
  return out;
}

// A cell counts as not blank when it is not 0xFF. Each protection and SMART is appended, with a
// leading comma, only when it is set.
std::string ChipLine(const char* label, const Chip& chip) {
  std::size_t used = 0;
  for (std::uint8_t c : chip.cells) used += c != 0xFF;
  return Format("%s: %s, %s, %zu bytes, %zu not blank%s%s%s%s\n", label,
                chip.present ? "present" : "absent",
                chip.kind == ChipKind::kOtp ? "OTP" : "MTP", chip.cells.size(), used,
                chip.readProtected ? ", read-protected" : "",
                chip.ldcProtected ? ", LDC-protected" : "",
                chip.writeProtected ? ", hardware write-protected" : "",
                chip.smartEnabled ? ", SMART on" : "");
}

}  // namespace

const CommandInfo* FindCommand(std::uint8_t code) {
  for (const CommandInfo& c : kCommands) {
    // The null-name check skips the terminating entry, so code 0 finds nothing.
    if (c.name != nullptr && c.code == code) return &c;
  }
  return nullptr;
}

std::string DescribeBlock(const CommandBlock& b) {
  const CommandInfo* info = FindCommand(b.Operation());
  std::string line = Format("command %u (%s):", unsigned{b.Operation()},
                            info ? info->name : "unknown");
  // This is reported but does not stop the line: a block without a signature still has every field
  // listed.
  if (!b.HasSignature()) line += " no signature,";
  line += Format(" chip=%u data=%u volt=%02X opt=%02X flags=%02X", unsigned{b.ChipType()},
                 unsigned{b.DataType()}, unsigned{b.Voltages()}, unsigned{b.Options()},
                 unsigned{b.Flags()});
  line += Format(" counter=%u max=%u idrom=%05X idstart=%u step=%u", b.Counter(),
                 b.CounterMaximum(), b.IdRomAddress(), b.IdStart(), unsigned{b.IdStep()});
  // The secret field always prints as eight asterisks, whatever it holds.
  line += Format(" start=%05X end=%05X value=%04X secret=********", b.Start(), b.End(),
                 unsigned{b.Value16()});
  return line;
}

std::string DescribeState(const WriterState& s, const ArmedFaults& armed, TimingProfile profile) {
  const EepromConfig& e = s.eeprom;
  std::string out;
  out += Format("profile: %s\n", profile == TimingProfile::kRealistic ? "realistic" : "instant");
  out += Format("EEPROM: chip type %u, voltages %02X, options %02X, flags %02X (%s%s%s%s%s)\n",
                unsigned{e.chipType}, unsigned{e.voltages}, unsigned{e.options},
                unsigned{e.flags}, e.flags & 0x01 ? "maximum " : "",
                e.flags & 0x02 ? "paused " : "", e.flags & 0x04 ? "LOCKED " : "",
                e.flags & 0x08 ? "buzzer " : "", e.flags & 0x10 ? "ID-code" : "");
  out += Format("ID code: ROM address %05X, next value %u, step %u\n", e.idRomAddress,
                e.idStart, unsigned{e.idStep});
  out += Format("counter: %u of maximum %u\n", e.counter, e.counterMaximum);
  bool emptyPassword = true;
  // Only whether any password byte is nonzero is shown; the bytes themselves never reach the
  // console.
  for (std::uint8_t b : e.password) emptyPassword = emptyPassword && b == 0;
  out += Format("password: %s; product code: %s\n", emptyPassword ? "(empty)" : "(set)",
                Hex(e.productCode.data(), e.productCode.size()).c_str());
  std::size_t used = 0;
  std::size_t highest = 0;
  // Counts the bytes that are not 0xFF and keeps the last such address. For example, non-0xFF
  // bytes at 0x10 and 0x200 give "2 bytes not 0xFF, highest at 00200".
  for (std::size_t a = 0; a < s.memory.size(); ++a) {
    if (s.memory[a] != 0xFF) {
      ++used;
      highest = a;
    }
  }
  out += used == 0 ? std::string("programmer memory: blank\n")
                   : Format("programmer memory: %zu bytes not 0xFF, highest at %05zX\n", used,
                            highest);
  out += ChipLine("socket chip", s.socket);
  out += ChipLine("master chip", s.master);
  if (s.masterRecord.written) {
    // The master record is printed in hex except its last eight bytes, which are masked like the
    // block's secret.
    out += "master configuration: " +
           Hex(s.masterRecord.block.data(), s.masterRecord.block.size() - 8) + " ********\n";
  }
  // ArmedFaults has no member for the DSR busy fault, so that fault never appears in this list.
  std::string faults;
  if (armed.voltage) faults += " voltage";
  if (armed.refuse) faults += " refuse";
  if (armed.silence) faults += " silence";
  if (armed.garbledEcho) faults += " garble";
  if (armed.wrongSum) faults += " sum";
  if (armed.droppedBytes) faults += " drop";
  if (armed.passwordTimeout) faults += " timeout";
  out += "armed faults:" + (faults.empty() ? std::string(" none") : faults) + "\n";
  return out;
}

}  // namespace kvl
