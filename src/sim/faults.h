#pragma once
// Faults the virtual writer can be told to show. Each is armed once and spent by the first
// command (or stream, or sum) that can show it; the busy line is held for a stretch of time.
// "No chip" and "dirty chip" are states of the socket, not faults: see VirtualWriter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl {

enum class Fault {
  kVoltage,          // the next chip command answers "EV" where the PC looks for it
  kRefuse,           // the next command's first own reply is "NO" and nothing follows; the
                     // link test, code-view link-ups and download refuse the link itself
  kSilence,          // the next command block is taken, not carried out, and not answered
  kGarbledEcho,      // the next echo has its last byte changed; the command is not carried out
  kWrongSum,         // the next 16-bit sum is off by one; a direct-programming verdict is "NO"
  kDroppedBytes,     // the next download or direct-programming stream loses its middle byte;
                     // the writer waits for it until the line has been quiet for a while
  kDsrBusy,          // DSR is held on (writer busy) for the next two seconds
  kPasswordTimeout,  // the next password change is answered "ET"
};

// Name used on the command line and in the trace ("voltage", "refuse", "silence",
// "garble", "sum", "drop", "busy", "timeout").
std::string_view FaultName(Fault fault);
std::optional<Fault> ParseFault(std::string_view name);
std::vector<Fault> AllFaults();

// One-shot faults waiting for their occasion.
struct ArmedFaults {
  bool voltage = false;
  bool refuse = false;
  bool silence = false;
  bool garbledEcho = false;
  bool wrongSum = false;
  bool droppedBytes = false;
  bool passwordTimeout = false;

  bool Any() const {
    return voltage || refuse || silence || garbledEcho || wrongSum || droppedBytes ||
           passwordTimeout;
  }
};

}  // namespace kvl
