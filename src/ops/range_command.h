#pragma once
// What the writer's range commands share (checksums, blank check, verify on the writer,
// programming from memory, chip copy): one opening (the range and the code into the
// command block, link-up, the writer's first reply) and one loop that reads the writer's
// progress reports (3-byte big-endian addresses) and shows them.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "link/context.h"
#include "ops/transfer_progress.h"

namespace kvl {

// prefix, ",  地址: " and address in upper-case hex of at least 5 digits.
std::string AddressText(const std::string& prefix, std::uint32_t address);

// Start and end into the block, LinkFailed cleared, the code, link-up, then the first reply
// (2 bytes, 50 attempts). False when the command must stop: the link-up failed (it has said
// why), or checkVoltage is set and the reply is "EV" (reported as a voltage fault). Any
// other reply, or none, goes on; a missing reply leaves LinkFailed set.
bool OpenRangeCommand(Context& ctx, std::uint8_t code, const AddressRange& range,
                      bool checkVoltage);

// How a command reads its progress reports. Reading goes on while the last address is
// below stopAt, at most maxReads times, each read preceded by a pause of pauseMs.
struct ProgressRule {
  bool enabled = true;  // false: no report is read at all
  std::uint32_t first = 0;  // the last address before any report came
  std::uint64_t stopAt = 0;
  std::size_t maxReads = std::numeric_limits<std::size_t>::max();
  int pauseMs = 0;
};

struct ProgressOutcome {
  std::uint32_t last = 0;   // the last address reported (first when none came)
  bool readFailed = false;  // a report did not come in time; LinkFailed is then set
};

// Reads the reports by rule; each one is shown as AddressText(prefix, address) and passed on
// as structured progress.
ProgressOutcome ReadProgressReports(Context& ctx, const ProgressRule& rule,
                                    const std::string& prefix, TransferProgress& progress);

}  // namespace kvl
