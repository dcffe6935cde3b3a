/*
 * Opens a writer range command and then follows its progress. OpenRangeCommand fills the command
 * block and takes the writer's first reply. ReadProgressReports then reads 24-bit addresses until
 * the rule's stop address, its read limit or a link failure ends it. The two share
 * ctx.station.LinkFailed, which the opening clears and each read checks.
 */
#include "ops/range_command.h"

#include <array>

#include "code/hex_text.h"
#include "link/reply_token.h"
#include "ops/ops_texts.h"

namespace kvl {

std::string AddressText(const std::string& prefix, std::uint32_t address) {
  // Padding to five digits means address 0x1A3 shows as 001A3.
  return prefix + text::kAtAddress + FormatHex(address, 5);
}

bool OpenRangeCommand(Context& ctx, std::uint8_t code, const AddressRange& range,
                      bool checkVoltage) {
  CommandBlock& block = ctx.station.Block;
  block.SetStart(range.start);
  block.SetEnd(range.end);
  // Cleared before any link step, so a failure seen later belongs to this command alone.
  ctx.station.LinkFailed = false;
  block.SetOperation(code);
  if (!ctx.link.LinkUp()) return false;
  std::array<std::uint8_t, 16> reply{};
  ctx.link.ReadReply(reply.data(), reply.size(), 2, 50);
  if (checkVoltage && ReplyIs(reply.data(), "EV")) {
    ctx.link.ReportVoltageFault();
    return false;
  }
  return true;
}

ProgressOutcome ReadProgressReports(Context& ctx, const ProgressRule& rule,
                                    const std::string& prefix, TransferProgress& progress) {
  ProgressOutcome outcome{rule.first, false};
  if (!rule.enabled) return outcome;
  // stopAt is wider than an address, so a stopAt above every 32-bit address leaves only maxReads
  // to end the loop. With first 0 and stopAt 0x10000, reading goes on until a report of 0x10000 or
  // more arrives.
  for (std::size_t reads = 0; outcome.last < rule.stopAt && reads < rule.maxReads; ++reads) {
    if (rule.pauseMs > 0) ctx.link.Pause(rule.pauseMs);
    const std::uint32_t address = ctx.link.ReadWord24();
    // Checked straight after the read, so a failed read never changes last, the status text or the
    // progress.
    if (ctx.station.LinkFailed) {
      outcome.readFailed = true;
      break;
    }
    outcome.last = address;
    ctx.op.SetStatusText(AddressText(prefix, address));
    progress.Reached(address);
  }
  return outcome;
}

}  // namespace kvl
