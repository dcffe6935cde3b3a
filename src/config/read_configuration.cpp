/*
 * Reads the writer's offline configuration record by record. RecordReader alternates "OK"
 * handshakes with fixed-length reads through one 12-byte buffer. ReadConfiguration copies each
 * record into the command block, the station and the window. ID code and counter values are 24-bit
 * big-endian, and out-of-range values are replaced by defaults. CaptureConfiguration then takes a
 * snapshot of the resulting station state.
 */
#include "config/read_configuration.h"

#include <array>
#include <cstdint>
#include <string>

#include "code/hex_text.h"
#include "link/reply_token.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr int kAttempts = 50;
constexpr std::uint32_t kMaxIdStep = 99;
// ReadConfiguration replaces values above these limits with defaults.
constexpr std::uint32_t kMaxIdRomAddress = 0xFFFD;
constexpr std::uint32_t kMaxCount = 99999;

// Big-endian 24 bits: the bytes 01 86 A0 give 0x0186A0, which is 100000.
std::uint32_t Big24(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

class RecordReader {
 public:
  explicit RecordReader(Link& link) : link_(link) {}
  bool Ok() {
    Read(2);
    return ReplyIs(buffer_.data(), "OK");
  }
  // Every read reuses the same buffer, so the returned pointer's contents hold only until the next
  // Read or Ok call.
  const std::uint8_t* Read(std::size_t n) {
    link_.ReadReply(buffer_.data(), buffer_.size(), n, kAttempts);
    return buffer_.data();
  }

 private:
  Link& link_;
  std::array<std::uint8_t, 12> buffer_{};
};

void ShowIdCode(Context& ctx) {
  Controls& c = ctx.controls;
  c.SetText(id::kIdRomAddress, FormatHex(ctx.station.IdRomAddress, 5));
  c.SetText(id::kIdStart, std::to_string(ctx.station.IdStartValue));
  c.SetText(id::kIdStep, std::to_string(ctx.station.IdStep));
  const bool enabled = (ctx.station.Block.Flags() & flag_bit::kIdCodeEnabled) != 0;
  c.SetChecked(id::kIdEnable, enabled);
  // The three fields are enabled only when the flags read from the writer have the ID code bit
  // set.
  for (int field : {id::kIdRomAddress, id::kIdStart, id::kIdStep}) c.SetEnabled(field, enabled);
}

}  // namespace

bool ReadConfiguration(Context& ctx) {
  Station& st = ctx.station;
  CommandBlock& block = st.Block;
  block.SetOperation(kReadConfigurationCode);
  if (!ctx.link.LinkUp()) return false;
  // The block is cleared only after LinkUp has run with operation 37. It is then rebuilt from the
  // records.
  block.Fill(0);

  RecordReader reader(ctx.link);
  if (!reader.Ok()) return false;

  // Byte 0 of the programming record is not used. The chip type is forced to MTP, and the window's
  // selection follows when the hook is set.
  const std::uint8_t* programming = reader.Read(3);
  block.SetVoltages(programming[1]);
  block.SetOptions(programming[2]);
  block.SetChipType(kChipMtp);
  if (ctx.hooks.SelectChipType) ctx.hooks.SelectChipType(id::kChipMtp);

  if (!reader.Ok()) return false;
  block.SetFlags(reader.Read(1)[0]);
  if (!reader.Ok()) return false;

  const std::uint8_t* idCode = reader.Read(7);
  // The raw seven bytes go into the block unchanged, even when the station values below are
  // replaced by defaults.
  for (std::size_t i = 0; i < 7; ++i) block[CommandBlock::kIdRomAddressAt + i] = idCode[i];
  st.IdRomAddress = Big24(idCode);
  st.IdStartValue = Big24(idCode + 3);
  st.IdStep = idCode[6];
  // A step byte of 0xFF, or an address above 0xFFFD, resets all three values to address 0xF0,
  // start 0 and step 1.
  if (st.IdStep > kMaxIdStep || st.IdRomAddress > kMaxIdRomAddress) {
    st.IdStep = 1;
    st.IdRomAddress = 0xF0;
    st.IdStartValue = 0;
  }
  ShowIdCode(ctx);

  if (!reader.Ok()) return false;
  const std::uint8_t* counter = reader.Read(6);
  for (std::size_t i = 0; i < 6; ++i) block[CommandBlock::kCounterAt + i] = counter[i];
  st.SuccessCount = Big24(counter);
  st.CounterMaximum = Big24(counter + 3);
  // Either count above 99999 resets both, to a count of 0 and a maximum of 10000.
  if (st.SuccessCount > kMaxCount || st.CounterMaximum > kMaxCount) {
    st.SuccessCount = 0;
    st.CounterMaximum = 10000;
  }
  ctx.controls.SetText(id::kSuccessCount, std::to_string(st.SuccessCount));
  // Only the success count comes from the writer; the failure count is shown as 0.
  ctx.controls.SetText(id::kFailureCount, "0");

  // The closing "OK" after the counter record decides the result.
  return reader.Ok();
}

}  // namespace kvl

namespace kvl {

WriterConfiguration CaptureConfiguration(const Station& station) {
  WriterConfiguration c;
  c.voltages = station.Block.Voltages();
  c.options = station.Block.Options();
  c.flags = station.Block.Flags();
  c.idRomAddress = station.IdRomAddress;
  c.idStartValue = station.IdStartValue;
  c.idStep = station.IdStep;
  c.counter = station.SuccessCount;
  c.counterMaximum = station.CounterMaximum;
  return c;
}

}  // namespace kvl
