/*
 * Probes a named serial port for the writer and shows the option bytes the writer reported in the
 * window's check boxes. DetectWriter calls OpenPort up to twice; OpenPort replaces the station's
 * port, primes the command block from the window and links up. BusyFlag stays true across the
 * probe, so clicks in the gated groups and the timer's listener start wait for it. The outcome is
 * left in WriterFound, LinkFailed, the retry-timer flag and the status text.
 */
#include "app/detection.h"

#include "app/detection_texts.h"
#include "link/link_texts.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr std::uint8_t kLinkTestCode = 1;

// The hook is optional; with none set the cursor is not updated.
void UpdateCursor(Context& ctx) {
  if (ctx.hooks.UpdateCursor) ctx.hooks.UpdateCursor();
}

}  // namespace

bool OpenPort(Context& ctx, PortOpener& opener, const std::string& portName,
              std::string* openError) {
  Station& st = ctx.station;
  st.Port.reset();  // one port at a time; also frees an exclusively held device
  std::string why;
  st.Port = opener.Open(portName, &why);
  // On success the caller's string is cleared. An empty openError with a false result therefore
  // means the port opened but the link-up failed.
  if (openError != nullptr) *openError = st.Port ? std::string() : why;
  if (!st.Port) return false;
  st.Port->SetupQueues(32768, 32768);
  // Filling first gives every byte a known value before the window refresh writes the fields it
  // owns.
  st.Block.Fill(0x55);
  ctx.RefreshCommandBlock();
  st.Block.SetOperation(kLinkTestCode);
  return ctx.link.LinkUp();
}

void DetectWriter(Context& ctx, PortOpener& opener, const std::string& portName,
                  const std::function<void()>& readConfiguration) {
  Station& st = ctx.station;
  // All three flags are reset first, so a previous probe's result never survives this one.
  // LinkFailed is what the query-failed window message reports.
  st.PortStarted = true;
  st.WriterFound = false;
  st.LinkFailed = false;
  ctx.op.SetStatusText(text::kDetecting);

  st.BusyFlag = true;
  UpdateCursor(ctx);
  std::string openError;
  bool found = OpenPort(ctx, opener, portName, &openError);
  // This is computed before the retry, because the second OpenPort replaces the port and the link
  // state. A port that opened and was then reported lost marks the first attempt.
  const bool lostInFirstAttempt = !found && st.Port && ctx.link.PortLost();
  if (!found) {
    ctx.link.Pause(100);
    found = OpenPort(ctx, opener, portName, &openError);
  }
  if (found) st.WriterFound = true;
  st.BusyFlag = false;
  UpdateCursor(ctx);

  if (st.WriterFound) {
    ctx.op.SetStatusText(text::kWriterDetectedOn + portName);
    if (readConfiguration) readConfiguration();
  } else {
    // A failed probe arms the retry timer and disarms the failure counting.
    st.FailureCountArmed = false;
    st.RetryTimerArmed = true;
    st.LinkFailed = true;
    if (lostInFirstAttempt && !st.Port) {
      // The device went during the first attempt and is not there for the second: the
      // loss, not a busy writer, is the cause to name.
      ctx.link.ShowPortLostLast();
    } else {
      // A port that would not open says why after the busy text: a missing device, a
      // permission, another program or something that is no serial line at all.
      ctx.op.SetStatusText(openError.empty() ? std::string(text::kWriterBusy)
                                             : std::string(text::kWriterBusy) + " " + openError);
    }
  }
}

void ShowWriterOptions(Context& ctx) {
  Controls& c = ctx.controls;
  CommandBlock& block = ctx.station.Block;
  const std::uint8_t options = block.Options();
  const std::uint8_t flags = block.Flags();
  const std::uint8_t voltages = block.Voltages();

  struct Rule {
    int id;
    bool checked;
  };
  // Four boxes (read protect, SMART, verify, SAM) are always checked. Each complementary pair
  // checks exactly one box; for example, a low voltage nibble equal to kVdd33 checks 3.3V, and any
  // other value checks 5.0V.
  const Rule rules[] = {
      {id::kAutoReadProtect, true},
      {id::kEnableSmart, true},
      {id::kAutoVerify, true},
      {id::kAutoBlankCheck, (options & option_bit::kBlankCheck) != 0},
      {id::kAutoHardwareProtect, (options & option_bit::kHardwareWriteProtect) != 0},
      {id::kAutoLdcProtect, (options & option_bit::kLdcProtect) != 0},
      {id::kBuzzer, (flags & flag_bit::kBuzzerOn) != 0},
      {id::kWriterLock, (flags & flag_bit::kWriterLocked) != 0},
      {id::kChipOtp, block.ChipType() == kChipOtp},
      {id::kChipMtp, block.ChipType() != kChipOtp},
      {id::kVdd33, (voltages & 0x0F) == kVdd33},
      {id::kVdd50, (voltages & 0x0F) != kVdd33},
      {id::kVppVcc, (voltages & kVppFromVcc) != 0},
      {id::kVpp12, (voltages & kVppFromVcc) == 0},
      {id::kSam, true},
  };
  for (const Rule& rule : rules) {
    if (rule.checked) c.SetChecked(rule.id, true);
  }
  c.SetText(id::kVddText, (voltages & 0x0F) == kVdd33 ? "3.3" : "5.0");
  c.SetText(id::kVppText, (voltages & kVppFromVcc) != 0 ? "VCC" : "12.0");
  // Only the two counter bits are cleared; every other flag bit read above is written back
  // unchanged.
  block.SetFlags(flags & ~(flag_bit::kCounterMaximumEnabled | flag_bit::kCountingPaused));
}

}  // namespace kvl
