// The writer's wire: taking command blocks and streams in, scheduling output, the busy
// line, and dispatching each command to its handler (*_commands.cpp).
#include "sim/virtual_writer.h"

#include <algorithm>

#include "link/scramble.h"
#include "sim/command_table.h"
#include "sim/sim_timing.h"

namespace kvl {

using Micros = VirtualWriter::Micros;

// The socket and master chips are built with the same size.
VirtualWriter::VirtualWriter(Clock& clock, TimingProfile profile, std::size_t chipSize)
    : clock_(clock), profile_(profile), chipSize_(chipSize) {
  state_.socket = Chip(chipSize_);
  state_.master = Chip(chipSize_);
}

// --- output ---

void VirtualWriter::Send(const std::uint8_t* data, std::size_t n) {
  // Send takes no lock; in the paths shown it runs inside Receive or Poll, which already hold
  // mutex_.
  const Micros now = clock_.Now();
  const Micros byteTime = profile_ == TimingProfile::kRealistic ? kLineByteTime : Micros{0};
  for (std::size_t i = 0; i < n; ++i) {
    // Bytes queue back to back from the later of now and the previous byte. In the realistic
    // profile, "OK" sent by an idle writer at 1000 µs is stamped 1286 and 1572; in the instant
    // profile each byte is due at max(emitAt_, now).
    emitAt_ = std::max(emitAt_, now) + byteTime;
    output_.push_back({data[i], emitAt_});
  }
  // The listener is called once per Send, after all its bytes are queued.
  if (n > 0 && outputListener_) outputListener_();
}

void VirtualWriter::Send(std::string_view text) {
  Send(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void VirtualWriter::SendWord16(std::uint16_t value) {
  // 16-bit values go out big-endian, high byte first; SendWord24 follows the same order.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value)};
  Send(bytes, 2);
}

void VirtualWriter::SendWord24(std::uint32_t value) {
  const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value)};
  Send(bytes, 3);
}

void VirtualWriter::Work(Micros duration) {
  if (profile_ != TimingProfile::kRealistic) return;
  // The next Send starts no earlier than now plus duration; the instant profile skips the delay.
  emitAt_ = std::max(emitAt_, clock_.Now()) + duration;
}

std::optional<Micros> VirtualWriter::NextOutputAt() const {
  std::lock_guard lock(mutex_);
  if (output_.empty()) return std::nullopt;
  return output_.front().at;
}

std::size_t VirtualWriter::TakeOutput(std::uint8_t* out, std::size_t max) {
  std::lock_guard lock(mutex_);
  const Micros now = clock_.Now();
  std::size_t n = 0;
  // Bytes leave strictly in queue order, and the first byte not yet due stops the transfer.
  while (n < max && !output_.empty() && output_.front().at <= now) {
    out[n++] = output_.front().value;
    output_.pop_front();
  }
  return n;
}

std::vector<std::uint8_t> VirtualWriter::PendingOutput() const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> bytes;
  for (const OutByte& b : output_) bytes.push_back(b.value);
  return bytes;
}

void VirtualWriter::DropOutput() {
  std::lock_guard lock(mutex_);
  output_.clear();
}

bool VirtualWriter::DsrOn() const {
  std::lock_guard lock(mutex_);
  const Micros now = clock_.Now();
  // DSR is on during a busy-fault window, or in the realistic profile while the last queued byte
  // has not yet reached the PC. The instant profile is never busy without the fault.
  if (now < dsrBusyUntil_) return true;
  // Working (realistic profile): output still being prepared.
  return profile_ == TimingProfile::kRealistic && !output_.empty() && output_.back().at > now;
}

// --- input ---

void VirtualWriter::Receive(const std::uint8_t* data, std::size_t n) {
  std::lock_guard lock(mutex_);
  const Micros now = clock_.Now();
  // A stale partial input is dropped before the new bytes are taken, so they start a fresh block
  // instead of completing an old one.
  if (gapsOnReceive_ && lastInputAt_ && now - *lastInputAt_ >= kReceiveGapTimeout) {
    AbandonInput();
  }
  for (std::size_t i = 0; i < n; ++i) TakeByte(data[i]);
  // An empty Receive leaves the gap timer as it was.
  if (n > 0) lastInputAt_ = now;
}

void VirtualWriter::JudgeGapsOnPollOnly() {
  std::lock_guard lock(mutex_);
  gapsOnReceive_ = false;
}

void VirtualWriter::Poll() {
  std::lock_guard lock(mutex_);
  // AbandonInput clears lastInputAt_, so a gap is handled once.
  if (lastInputAt_ && clock_.Now() - *lastInputAt_ >= kReceiveGapTimeout) AbandonInput();
}

std::optional<Micros> VirtualWriter::NextTimerAt() const {
  std::lock_guard lock(mutex_);
  // The timer matters only while a stream is open or a block is half-received.
  const bool partial = mode_ != InputMode::kBlock || !input_.empty();
  if (!partial || !lastInputAt_) return std::nullopt;
  return *lastInputAt_ + kReceiveGapTimeout;
}

void VirtualWriter::AbandonInput() {
  lastInputAt_.reset();
  if (mode_ != InputMode::kBlock) {
    // A stream ends as incomplete: a download keeps what came, and a direct-programming stream is
    // answered NO.
    FinishStream(false);
  } else if (!input_.empty()) {
    Trace("partial command block of " + std::to_string(input_.size()) + " bytes dropped");
    input_.clear();
  }
}

void VirtualWriter::TakeByte(std::uint8_t byte) {
  if (mode_ == InputMode::kBlock) {
    input_.push_back(byte);
    // A block is handled as soon as its kSize-th byte arrives.
    if (input_.size() == CommandBlock::kSize) HandleBlock();
    return;
  }
  // The position counts every stream byte, including the lost one, while input_ holds only the
  // kept bytes.
  const std::size_t position = streamSeen_++;
  if (streamDropAt_ && *streamDropAt_ == position) {
    // The byte is lost on the way: the writer waits for one byte more than ever comes.
    streamDropAt_.reset();
    Trace("fault drop: stream byte " + std::to_string(position) + " lost");
    return;
  }
  input_.push_back(byte);
  if (input_.size() == streamExpected_) FinishStream(true);
}

void VirtualWriter::HandleBlock() {
  // After vanishing, blocks are dropped without an echo or any reply.
  if (vanished_) {
    input_.clear();
    return;
  }
  WireBlock wire{};
  std::copy(input_.begin(), input_.end(), wire.begin());
  input_.clear();
  block_.Bytes() = SubtractKey(wire, ScrambleKeySend);
  const std::uint8_t op = block_.Operation();
  Trace(DescribeBlock(block_));

  // The silence fault sends no echo and does not carry the command out.
  if (armed_.silence) {
    armed_.silence = false;
    Trace("fault silence: nothing sent");
    return;
  }
  WireBlock echo = AddKey(block_.Bytes(), ScrambleKeyEcho);
  if (armed_.garbledEcho) {
    armed_.garbledEcho = false;
    // Only the last echo byte is altered, and the command is then skipped.
    echo[echo.size() - 1] ^= 0x5A;
    Trace("fault garble: echo changed, command not carried out");
    Send(echo.data(), echo.size());
    return;
  }
  Send(echo.data(), echo.size());
  const CommandInfo* info = FindCommand(op);
  // Checks run in order: unknown code, then lock, then refuse fault, then vanish. Each check
  // before the OK sends NO or the refuse replies instead.
  if (info == nullptr) {
    Trace("unknown command: NO");
    Send("NO");
    return;
  }
  if (state_.eeprom.Locked() && !info->whileLocked) {
    Trace("writer locked: NO");
    Send("NO");
    return;
  }
  if (armed_.refuse) {
    armed_.refuse = false;
    Refuse(op);
    return;
  }
  Send("OK");
  // Vanishing comes after the OK, so the PC sees the link accepted and then nothing more.
  if (vanishArmed_ && (!vanishOperation_ || *vanishOperation_ == op)) {
    vanishArmed_ = false;
    vanished_ = true;
    Trace("vanish: the writer is gone after its OK");
    return;
  }
  Dispatch(op);
}

void VirtualWriter::Dispatch(std::uint8_t op) {
  switch (op) {
    case 2: StartStream(InputMode::kDownload); break;
    case 3: case 16: case 22: ReadRangeCommand(op); break;
    case 4: case 5: ChecksumCommand(op); break;
    case 6: case 9: case 25: ScanCommand(op); break;
    case 7: case 10: case 11: case 12: case 13: case 43: ChipCommand(op); break;
    case 14: case 26: CopyCommand(op); break;
    case 18: case 21: ProgramCommand(op); break;
    case 20: case 23: case 41: InitMemoryCommand(op); break;
    case 28: ChangePassword(); break;
    case 29: CheckPassword(); break;
    case 30: EepromInit(); break;
    case 31: case 32: case 33: case 34: case 35: case 36: case 38: StoreSettings(op); break;
    case 37: ConfigurationRead(); break;
    case 39: IdCodeCommand(); break;
    case 40: DirectProgramCommand(); break;
    case 42: Send(state_.eeprom.productCode.data(), state_.eeprom.productCode.size()); break;
    // Codes without a case send nothing beyond the echo and OK.
    default: break;  // 1 and the code-view link-ups 50..57 ask for nothing more
  }
}

void VirtualWriter::Refuse(std::uint8_t op) {
  // Commands that answer for themselves take the link and then refuse with their first
  // reply; the others (link test, code view, download) refuse the link itself.
  const bool ownReply = op != 1 && op != 2 && op < 50;
  Trace(ownReply ? "fault refuse: first reply NO" : "fault refuse: link NO");
  if (!ownReply) {
    Send("NO");
    return;
  }
  Send("OK");
  Send("NO");
  if (op == 40) {
    // The PC streams whatever the first reply was: take the stream, answer "NO" again.
    streamRefused_ = true;
    // streamRefused_ makes FinishStream answer NO even when the whole stream arrives.
    StartStream(InputMode::kDirect);
  }
}

bool VirtualWriter::ChipReady(const Chip& chip) {
  // The voltage fault takes precedence over an empty socket, and it is used up by this one check.
  if (SpendVoltageFault()) {
    Send("EV");
    return false;
  }
  if (!chip.present) {
    Trace("no chip in the socket: NO");
    Send("NO");
    return false;
  }
  return true;
}

bool VirtualWriter::SpendVoltageFault() {
  if (!armed_.voltage) return false;
  armed_.voltage = false;
  Trace("fault voltage: EV");
  return true;
}

std::uint16_t VirtualWriter::MaybeWrongSum(std::uint16_t sum) {
  if (!armed_.wrongSum) return sum;
  armed_.wrongSum = false;
  Trace("fault sum: sum sent off by one");
  // The cast wraps, so 0xFFFF becomes 0x0000, and 0x1234 becomes 0x1235.
  return static_cast<std::uint16_t>(sum + 1);
}

void VirtualWriter::Trace(const std::string& line) {
  // Without a sink, trace lines are dropped.
  if (traceSink_) traceSink_(line);
}

}  // namespace kvl
