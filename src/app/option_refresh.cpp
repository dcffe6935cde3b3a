// Copying the option controls into the command block.
#include "app/option_refresh.h"

#include <string>

#include "code/hex_text.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

std::uint8_t SetBit(std::uint8_t byte, std::uint8_t bit, bool on) {
  return static_cast<std::uint8_t>(on ? (byte | bit) : (byte & ~bit));
}

void RefreshVpp(CommandBlock& block, const Controls& controls) {
  if (controls.Counts(id::kVpp12)) block.SetVoltages(SetBit(block.Voltages(), kVppFromVcc, false));
  if (controls.Counts(id::kVppVcc)) block.SetVoltages(SetBit(block.Voltages(), kVppFromVcc, true));
}

}  // namespace

void RefreshDataFormat(CommandBlock& block, const Controls& controls) {
  if (controls.Counts(id::kSam)) block.SetDataType(kFormatSam);
  if (controls.Counts(id::kCalm)) block.SetDataType(kFormatCalm);
}

void RefreshCommandBlock(Station& station, const Controls& controls) {
  CommandBlock& block = station.Block;

  RefreshDataFormat(block, controls);

  // The chip type buttons count when checked, enabled or not.
  if (controls.Checked(id::kChipOtp)) block.SetChipType(kChipOtp);
  if (controls.Checked(id::kChipMtp)) block.SetChipType(kChipMtp);

  // Vdd rewrites the whole voltage byte, so Vpp's bit 7 is applied before and after it.
  RefreshVpp(block, controls);
  if (controls.Counts(id::kVdd50)) block.SetVoltages(kVdd50);
  if (controls.Counts(id::kVdd33)) block.SetVoltages(kVdd33);
  RefreshVpp(block, controls);

  // Automatic steps: bits 0-5; bits 6 and 7 belong to the writer.
  struct StepBit {
    int control;
    std::uint8_t bit;
  };
  static constexpr StepBit kSteps[] = {
      {id::kAutoReadProtect, option_bit::kReadProtect},
      {id::kAutoLdcProtect, option_bit::kLdcProtect},
      {id::kAutoBlankCheck, option_bit::kBlankCheck},
      {id::kAutoHardwareProtect, option_bit::kHardwareWriteProtect},
      {id::kEnableSmart, option_bit::kSmart},
      {id::kAutoVerify, option_bit::kVerify},
  };
  std::uint8_t options = block.Options() & 0xC0;
  for (const StepBit& step : kSteps) {
    if (controls.Counts(step.control)) options |= step.bit;
  }
  block.SetOptions(options);

  // Switches: lock, buzzer, ID code; the counter bits 0-1 and bits 5-7 are kept.
  std::uint8_t flags = block.Flags() & ~(flag_bit::kWriterLocked | flag_bit::kBuzzerOn);
  flags = SetBit(flags, flag_bit::kBuzzerOn, controls.Counts(id::kBuzzer));
  flags = SetBit(flags, flag_bit::kWriterLocked, controls.Counts(id::kWriterLock));
  flags = SetBit(flags, flag_bit::kIdCodeEnabled, controls.Checked(id::kIdEnable));
  block.SetFlags(flags);
  if ((flags & flag_bit::kCounterMaximumEnabled) && !(flags & flag_bit::kCountingPaused)) {
    block.SetCounterMaximum(station.CounterMaximum);
  }

  block.WriteSignature();

  // Checksum box: at most 9 characters; non-hex text gives all ones, an empty box 0.
  const std::string text = controls.Text(id::kChecksum).substr(0, 9);
  const std::int64_t sum = ParseDigits(text, 16);
  block.SetValue16(static_cast<std::uint16_t>(sum & 0xFFFF));
}

}  // namespace kvl
