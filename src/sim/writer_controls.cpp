// The virtual writer seen from outside the wire: reset, faults, the socket, the state and
// its description, the trace and output listeners.
#include <algorithm>

#include "sim/command_table.h"
#include "sim/sim_timing.h"
#include "sim/virtual_writer.h"

namespace kvl {

// --- life, faults, socket ---

void VirtualWriter::AnnounceReset() {
  // Empties both queues, returns input to block mode and drops the stream-drop, last-input and
  // password-check times. It also restarts emission timing from now and erases programmer memory
  // to 0xFF before announcing. The socket chip, master chip and EEPROM are left as they are, so
  // only the programmer memory is lost. The queues are emptied before the announcement is sent.
  std::lock_guard lock(mutex_);
  output_.clear();
  input_.clear();
  mode_ = InputMode::kBlock;
  streamDropAt_.reset();
  lastInputAt_.reset();
  passwordCheckedAt_.reset();
  emitAt_ = clock_.Now();
  std::fill(state_.memory.begin(), state_.memory.end(), std::uint8_t{0xFF});
  Trace("reset: programmer memory lost, announcing");
  Send("KVL20ARESET");
}

TimingProfile VirtualWriter::Profile() const {
  std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock, so callers never read the profile while SetProfile
  // changes it.
  return profile_;
}

void VirtualWriter::SetProfile(TimingProfile profile) {
  std::lock_guard lock(mutex_);
  profile_ = profile;
}

void VirtualWriter::InjectFault(Fault fault) {
  std::lock_guard lock(mutex_);
  // Each case except kDsrBusy sets a latch in armed_ that stays set until ClearFaults.
  switch (fault) {
    case Fault::kVoltage: armed_.voltage = true; break;
    case Fault::kRefuse: armed_.refuse = true; break;
    case Fault::kSilence: armed_.silence = true; break;
    case Fault::kGarbledEcho: armed_.garbledEcho = true; break;
    case Fault::kWrongSum: armed_.wrongSum = true; break;
    case Fault::kDroppedBytes: armed_.droppedBytes = true; break;
    case Fault::kPasswordTimeout: armed_.passwordTimeout = true; break;
    // DSR busy is a deadline rather than a latch: it lasts kDsrBusyTime from now and is not part
    // of what Armed() returns.
    case Fault::kDsrBusy: dsrBusyUntil_ = clock_.Now() + kDsrBusyTime; break;
  }
  Trace("fault armed: " + std::string(FaultName(fault)));
}

void VirtualWriter::ArmVanish(std::optional<std::uint8_t> operation) {
  std::lock_guard lock(mutex_);
  vanishArmed_ = true;
  // An empty operation means the vanish applies to the next command, whatever its operation.
  vanishOperation_ = operation;
  Trace(operation ? "vanish armed for operation " + std::to_string(*operation)
                  : std::string("vanish armed for the next command"));
}

bool VirtualWriter::Vanished() const {
  std::lock_guard lock(mutex_);
  return vanished_;
}

void VirtualWriter::ClearFaults() {
  std::lock_guard lock(mutex_);
  // Resets every latch and ends any DSR busy period at once; vanish arming is left as it is.
  armed_ = ArmedFaults{};
  dsrBusyUntil_ = Micros{0};
}

ArmedFaults VirtualWriter::Armed() const {
  std::lock_guard lock(mutex_);
  return armed_;
}

void VirtualWriter::InsertChip(ChipKind kind) {
  std::lock_guard lock(mutex_);
  // Replaces the socket with a fresh chip of chipSize_ cells, all 0xFF, present and with every
  // protection off.
  state_.socket = Chip(chipSize_, kind);
}

void VirtualWriter::RemoveChip() {
  std::lock_guard lock(mutex_);
  // Only the present flag changes; cells and protections stay and can still be read through
  // SocketChip().
  state_.socket.present = false;
}

void VirtualWriter::DirtyChip(std::uint32_t address, std::uint8_t value) {
  std::lock_guard lock(mutex_);
  // Writes the cell directly, without Program's OTP and protection rules; addresses outside the
  // chip are ignored.
  if (address < state_.socket.cells.size()) state_.socket.cells[address] = value;
}

// --- state ---

WriterState VirtualWriter::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void VirtualWriter::SetState(const WriterState& state) {
  std::lock_guard lock(mutex_);
  state_ = state;
  // Pads with 0xFF or truncates, so a state loaded with an empty memory becomes 1 MiB of 0xFF.
  if (state_.memory.size() != kProgrammerMemorySize) state_.memory.resize(kProgrammerMemorySize, 0xFF);
}

EepromConfig VirtualWriter::Eeprom() const {
  std::lock_guard lock(mutex_);
  return state_.eeprom;
}

// Each call takes its own locked copy of the EEPROM, so three separate calls may see different
// states.
Secret8 VirtualWriter::Password() const { return Eeprom().password; }
Secret8 VirtualWriter::ProductCode() const { return Eeprom().productCode; }
bool VirtualWriter::Locked() const { return Eeprom().Locked(); }

std::vector<std::uint8_t> VirtualWriter::Memory(std::uint32_t address, std::size_t length) const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> out;
  out.reserve(length);
  // Out-of-range bytes come back as 0xFF; Memory(0xFFFFE, 4) gives two stored bytes, then 0xFF and
  // 0xFF.
  for (std::size_t i = 0; i < length; ++i) out.push_back(MemoryAt(address + i));
  return out;
}

Chip VirtualWriter::SocketChip() const {
  std::lock_guard lock(mutex_);
  return state_.socket;
}

Chip VirtualWriter::MasterChip() const {
  std::lock_guard lock(mutex_);
  return state_.master;
}

// Takes no lock of its own; Memory calls it with mutex_ already held.
std::uint8_t VirtualWriter::MemoryAt(std::uint64_t address) const {
  return address < state_.memory.size() ? state_.memory[address] : 0xFF;
}

void VirtualWriter::SetMemoryAt(std::uint64_t address, std::uint8_t value) {
  // Writes past the end of memory are silently dropped.
  if (address < state_.memory.size()) state_.memory[address] = value;
}

void VirtualWriter::SetTraceSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(mutex_);
  traceSink_ = std::move(sink);
}

void VirtualWriter::SetOutputListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  outputListener_ = std::move(listener);
}

std::string VirtualWriter::Describe() const {
  std::lock_guard lock(mutex_);
  return DescribeState(state_, armed_, profile_);
}

}  // namespace kvl
