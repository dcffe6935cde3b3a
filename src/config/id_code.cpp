/*
 * Validates the ID code auto-increment fields of the window and writes the current ID code into
 * the chip. ValidateIdSettings reads the three fields and copies them into the station only when
 * all of them are in range. PutIdSettings moves those station values into the command block.
 * WriteIdCode chains both, then sends operation 39 and reads two replies.
 */
#include "config/id_code.h"

#include <array>
#include <string>

#include "code/hex_text.h"
#include "config/id_code_texts.h"
#include "link/reply_token.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// The first width characters of a field read in base; -1 when they are not all digits.
std::int64_t ReadField(const Controls& controls, int id, std::size_t width, int base) {
  // substr stops at the text's end, so a shorter field is parsed as it stands. With width 5,
  // "FC00A7" reads "FC00A", which is 0xFC00A, above 0xFFFC, and is refused.
  return ParseDigits(std::string_view(controls.Text(id)).substr(0, width), base);
}

// Always returns false so that callers can return its result. The LinkFailed it sets is what
// WriteIdCode tests after validation.
bool Refuse(Context& ctx, const char* message) {
  ctx.op.MessageBox(message, text::kIdInputInvalidCaption, Icon::kError, Buttons::kOk);
  ctx.station.LinkFailed = true;
  return false;
}

}  // namespace

bool ValidateIdSettings(Context& ctx) {
  Station& st = ctx.station;
  CommandBlock& block = st.Block;
  if (!ctx.controls.Checked(id::kIdEnable)) {
    block.SetFlags(block.Flags() & ~flag_bit::kIdCodeEnabled);
    return true;
  }
  block.SetFlags(block.Flags() | flag_bit::kIdCodeEnabled);
  // The field texts live on in the window; the values only reach the station when valid.
  const std::int64_t romAddress = ReadField(ctx.controls, id::kIdRomAddress, 5, 16);
  const std::int64_t startValue = ReadField(ctx.controls, id::kIdStart, 8, 10);
  const std::int64_t step = ReadField(ctx.controls, id::kIdStep, 2, 10);
  // Cleared before the range checks, so only a refusal leaves it set.
  st.LinkFailed = false;
  if (romAddress < 0 || romAddress > kMaxIdRomAddress) {
    return Refuse(ctx, text::kIdRomAddressInvalid);
  }
  if (startValue < 0 || startValue > kMaxIdStartValue) {
    return Refuse(ctx, text::kIdStartValueInvalid);
  }
  if (step < 1 || step > kMaxIdStep) return Refuse(ctx, text::kIdStepInvalid);
  st.IdRomAddress = static_cast<std::uint32_t>(romAddress);
  st.IdStartValue = static_cast<std::uint32_t>(startValue);
  st.IdStep = static_cast<std::uint32_t>(step);
  return true;
}

void PutIdSettings(Station& station) {
  station.Block.SetIdRomAddress(station.IdRomAddress);
  station.Block.SetIdStart(station.IdStartValue);
  // Validation keeps the step within 1..99, so the one-byte cast loses nothing for values that
  // passed it.
  station.Block.SetIdStep(static_cast<std::uint8_t>(station.IdStep));
}

void WriteIdCode(Context& ctx) {
  Station& st = ctx.station;
  // The return value is ignored and LinkFailed decides instead. With the enable box clear,
  // LinkFailed keeps whatever value it had before.
  ValidateIdSettings(ctx);
  if (st.LinkFailed) return;
  PutIdSettings(st);
  st.Block.SetOperation(kWriteIdCodeCode);
  if (!ctx.link.LinkUp()) return;
  std::array<std::uint8_t, 128> reply{};
  // The first two-letter reply is read only to catch "EV". The second read carries the verdict.
  ctx.link.ReadReply(reply.data(), reply.size(), 2, 50);
  if (ReplyIs(reply.data(), "EV")) {
    ctx.link.ReportVoltageFault();
    return;
  }
  ctx.link.ReadReply(reply.data(), reply.size(), 2, 50);
  if (ReplyIs(reply.data(), "OK")) {
    st.LinkFailed = false;
    ctx.op.SetStatusText(text::kIdCodeWritten);
  } else {
    st.LinkFailed = true;
    ctx.op.SetStatusText(text::kIdCodeWriteFailed);
  }
}

}  // namespace kvl
