// The writer's programmer-memory commands: the download stream, the direct-programming
// stream, and the memory initialisations.
#include <algorithm>
#include <cstdio>

#include "sim/virtual_writer.h"

namespace kvl {
namespace {

// Bytes the PC streams for a range: whole writes of 3 (download) or 8 (direct) bytes.
std::size_t StreamLength(const CommandBlock& block, std::size_t unit) {
  // Returns the range length rounded up to whole units. Start 0, end 9 gives 10 bytes, so 12 for
  // unit 3 and 16 for unit 8; end before start gives 0.
  if (block.End() < block.Start()) return 0;
  const std::size_t length = std::size_t{block.End()} - block.Start() + 1;
  return (length + unit - 1) / unit * unit;
}

}  // namespace

void VirtualWriter::DirectProgramCommand() {
  // A voltage fault answers EV and starts no stream, so any later bytes are read as command
  // blocks.
  if (SpendVoltageFault()) {
    Send("EV");  // the PC stops here and streams nothing
    return;
  }
  // With an empty socket the reply is NO, but the stream is still taken, because the PC sends it
  // anyway; FinishStream then answers NO.
  streamRefused_ = !state_.socket.present;
  if (streamRefused_) {
    Trace("no chip in the socket: NO, stream still taken");
    Send("NO");
  } else {
    Send("OK");
  }
  StartStream(InputMode::kDirect);
}

void VirtualWriter::StartStream(InputMode mode) {
  mode_ = mode;
  input_.clear();
  streamSeen_ = 0;
  streamExpected_ = StreamLength(block_, mode == InputMode::kDownload ? 3 : 8);
  streamDropAt_.reset();
  // A drop fault loses the byte at half the expected length (byte 6 of 12). That stream can then
  // never fill, and it ends through the quiet-gap timeout as incomplete.
  if (armed_.droppedBytes && streamExpected_ > 0) {
    armed_.droppedBytes = false;
    streamDropAt_ = streamExpected_ / 2;
  }
  // An empty range finishes at once as complete, with no bytes.
  if (streamExpected_ == 0) FinishStream(true);
}

void VirtualWriter::FinishStream(bool complete) {
  const bool direct = mode_ == InputMode::kDirect;
  // Block mode is restored before anything else, so bytes after the stream are read as command
  // blocks.
  mode_ = InputMode::kBlock;
  std::vector<std::uint8_t> data;
  data.swap(input_);
  streamDropAt_.reset();

  // Descramble: the product code, cycling from the start address.
  const Secret8& key = state_.eeprom.productCode;
  // The key index counts from the first stream byte, which belongs to the start address.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= key[i % key.size()];
  const std::uint32_t start = block_.Start();
  const std::size_t length =
      block_.End() < start ? 0 : std::size_t{block_.End()} - start + 1;
  // Padding beyond the end address is dropped, and a short stream uses only what arrived.
  const std::size_t used = std::min(length, data.size());
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < used; ++i) sum = static_cast<std::uint16_t>(sum + data[i]);
  char line[160];
  std::snprintf(line, sizeof line, "%s stream: %zu of %zu bytes%s, sum of the range %04X",
                direct ? "direct-programming" : "download", data.size(), streamExpected_,
                complete ? "" : " (stopped arriving)", unsigned{sum});
  Trace(line);

  // A download only fills the programmer memory and sends no reply of its own.
  if (!direct) {
    for (std::size_t i = 0; i < used; ++i) SetMemoryAt(std::uint64_t{start} + i, data[i]);
    return;
  }
  bool ok = complete && !streamRefused_;
  if (!streamRefused_) {
    for (std::size_t i = 0; i < used; ++i) {
      // Program is called before "&& ok", so every byte is written even after an earlier failure.
      ok = state_.socket.Program(static_cast<std::uint32_t>(start + i), data[i]) && ok;
    }
  }
  // A stream shorter than the range always fails.
  ok = ok && used == length;
  if (ok && armed_.wrongSum) {
    armed_.wrongSum = false;
    Trace("fault sum: direct programming answered NO");
    ok = false;
  }
  // Op 0 gets WorkTime's default cost, so the verdict follows a fixed working time in the
  // realistic profile.
  Work(WorkTime(0, 0));
  Send(ok ? "OK" : "NO");
}

void VirtualWriter::InitMemoryCommand(std::uint8_t op) {
  // The working time is booked before the reply, so the reply is stamped after it.
  Work(WorkTime(op, 0));
  if (op == 23) {
    // Preparing for the master chip: the memory must hold what the PC downloaded.
    std::uint16_t sum = 0;
    // The 64-bit counter ends the inclusive loop even when End is the largest 32-bit address. When
    // End is below Start the sum stays 0.
    for (std::uint64_t a = block_.Start(); a <= block_.End(); ++a) {
      sum = static_cast<std::uint16_t>(sum + MemoryAt(a));
    }
    const bool ok = sum == block_.Value16();
    if (!ok) Trace("programmer memory sum differs from the block's value: NO");
    Send(ok ? "OK" : "NO");
    return;
  }
  // Every other code dispatched here (20 and 41) fills the whole programmer memory with 0xFF.
  std::fill(state_.memory.begin(), state_.memory.end(), std::uint8_t{0xFF});
  Send("OK");
}

}  // namespace kvl
