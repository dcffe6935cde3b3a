// The writer's EEPROM commands: configuration read, initialisation, settings, password.
#include "sim/sim_timing.h"
#include "sim/virtual_writer.h"

namespace kvl {

void VirtualWriter::ConfigurationRead() {
  const EepromConfig& e = state_.eeprom;
  // Four records follow, each preceded by an "OK", and a last "OK" closes the reply: the
  // programming record, the flags byte, the ID record and the counter record.
  Work(WorkTime(37, 0));
  Send("OK");
  const std::uint8_t programming[3] = {e.chipType, e.voltages, e.options};
  Send(programming, 3);
  Send("OK");
  Send(&e.flags, 1);
  Send("OK");
  // Numbers go high byte first and only their low 24 bits are sent. For example, an ID ROM address
  // of 0x012345 goes out as 01 23 45, followed by the start value in three bytes and the one-byte
  // step.
  const std::uint8_t id[7] = {
      static_cast<std::uint8_t>(e.idRomAddress >> 16), static_cast<std::uint8_t>(e.idRomAddress >> 8),
      static_cast<std::uint8_t>(e.idRomAddress),       static_cast<std::uint8_t>(e.idStart >> 16),
      static_cast<std::uint8_t>(e.idStart >> 8),       static_cast<std::uint8_t>(e.idStart),
      e.idStep};
  Send(id, 7);
  Send("OK");
  const std::uint8_t counter[6] = {
      static_cast<std::uint8_t>(e.counter >> 16),        static_cast<std::uint8_t>(e.counter >> 8),
      static_cast<std::uint8_t>(e.counter),              static_cast<std::uint8_t>(e.counterMaximum >> 16),
      static_cast<std::uint8_t>(e.counterMaximum >> 8),  static_cast<std::uint8_t>(e.counterMaximum)};
  Send(counter, 6);
  Send("OK");
}

void VirtualWriter::EepromInit() {
  EepromConfig& e = state_.eeprom;
  const CommandBlock& b = block_;
  // Seven stages, each acknowledged: initial data, programming record, flags, counter,
  // ID code, product code, password. The password goes back to empty.
  Work(WorkTime(30, 0));
  e.chipType = b.ChipType();
  e.dataType = b.DataType();
  Send("OK");
  Work(kEepromStageTime);
  e.voltages = b.Voltages();
  e.options = b.Options();
  Send("OK");
  Work(kEepromStageTime);
  // Only the low five flag bits are kept, which are the five that DescribeState names.
  e.flags = static_cast<std::uint8_t>(b.Flags() & 0x1F);
  Send("OK");
  Work(kEepromStageTime);
  e.counter = b.Counter();
  e.counterMaximum = b.CounterMaximum();
  Send("OK");
  Work(kEepromStageTime);
  e.idRomAddress = b.IdRomAddress();
  e.idStart = b.IdStart();
  e.idStep = b.IdStep();
  Send("OK");
  Work(kEepromStageTime);
  e.productCode = b.Secret();
  Send("OK");
  Work(kEepromStageTime);
  e.password = Secret8{};
  // Clearing the last check means a password change must be preceded by a new check against the
  // reset password.
  passwordCheckedAt_.reset();
  Send("OK");
}

void VirtualWriter::StoreSettings(std::uint8_t op) {
  EepromConfig& e = state_.eeprom;
  const CommandBlock& b = block_;
  // Copies a single bit from the block's flags and keeps all the others. For example, flags 0x05
  // with block flags 0x08 and bit 0x08 become 0x0D.
  auto takeFlag = [&](std::uint8_t bit) {
    e.flags = static_cast<std::uint8_t>((e.flags & ~bit) | (b.Flags() & bit));
  };
  Work(WorkTime(op, 0));
  switch (op) {
    // Settings 31 and 32 answer twice, once on receipt and once after storing, each after a work
    // time. The other cases share the single "OK" at the end.
    case 31:  // received, then stored
      Send("OK");
      e.idRomAddress = b.IdRomAddress();
      e.idStart = b.IdStart();
      e.idStep = b.IdStep();
      takeFlag(flag_bit::kIdCodeEnabled);
      Work(WorkTime(op, 0));
      Send("OK");
      return;
    case 32:
      Send("OK");
      e.counter = b.Counter();
      e.counterMaximum = b.CounterMaximum();
      takeFlag(flag_bit::kCounterMaximumEnabled);
      Work(WorkTime(op, 0));
      Send("OK");
      return;
    case 33: takeFlag(flag_bit::kWriterLocked); break;
    case 34: takeFlag(flag_bit::kBuzzerOn); break;
    // Clears the counter whatever the block holds.
    case 35: e.counter = 0; break;
    case 36: takeFlag(flag_bit::kCountingPaused); break;
    case 38:
      // The master chip's offline configuration. Bytes the PC did not fill arrive as
      // spaces: the counter record is taken only while its maximum is enabled.
      e.chipType = b.ChipType();
      e.voltages = b.Voltages();
      e.options = b.Options();
      e.flags = static_cast<std::uint8_t>(b.Flags() & 0x1F);
      e.idRomAddress = b.IdRomAddress();
      e.idStart = b.IdStart();
      e.idStep = b.IdStep();
      if (b.Flags() & flag_bit::kCounterMaximumEnabled) {
        e.counter = b.Counter();
        e.counterMaximum = b.CounterMaximum();
      }
      // The whole block is kept as the master record, which DescribeState prints with its last
      // eight bytes masked.
      state_.masterRecord.block = b.Bytes();
      state_.masterRecord.written = true;
      break;
    // An operation code with no case here still gets its work time and an "OK", and changes
    // nothing.
    default: break;
  }
  Send("OK");
}

void VirtualWriter::CheckPassword() {
  if (block_.Secret() == state_.eeprom.password) {
    // A match records the time; ChangePassword accepts a change only within kPasswordChangeWindow
    // of it.
    passwordCheckedAt_ = clock_.Now();
    Send("OK");
  } else {
    Trace("wrong password: NO");
    passwordCheckedAt_.reset();
    Send("NO");
  }
}

void VirtualWriter::ChangePassword() {
  // The armed timeout is spent before any other check and leaves an earlier password check in
  // place, so the next change can still use that check.
  if (armed_.passwordTimeout) {
    armed_.passwordTimeout = false;
    Trace("fault timeout: ET");
    Send("ET");
    return;
  }
  if (!passwordCheckedAt_) {
    Trace("password change without a check: NO");
    Send("NO");
    return;
  }
  if (clock_.Now() - *passwordCheckedAt_ > kPasswordChangeWindow) {
    passwordCheckedAt_.reset();
    Trace("password change too long after the check: ET");
    Send("ET");
    return;
  }
  state_.eeprom.password = block_.Secret();
  // Every outcome except the armed timeout leaves no check behind, so each check permits at most
  // one change.
  passwordCheckedAt_.reset();
  Work(WorkTime(28, 0));
  Send("OK");
}

}  // namespace kvl
