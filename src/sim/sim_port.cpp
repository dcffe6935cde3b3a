/*
 * Connects the link code to a VirtualWriter in the same process over a SerialPort whose time is a
 * VirtualClock. Writes hand the bytes straight to the writer, and reads poll the writer and move
 * the clock forward to the next output byte or timer. SimPortOpener hands out such ports only for
 * its one configured name.
 */
#include "sim/sim_port.h"

#include <algorithm>

#include "sim/sim_timing.h"

namespace kvl {

using Micros = std::chrono::microseconds;

SimPort::SimPort(VirtualWriter& writer, VirtualClock& clock, std::string name)
    : writer_(writer), clock_(clock), name_(std::move(name)) {}

// Poll first, so any abandoned input is handled before the queued output is thrown away.
bool SimPort::Purge() {
  writer_.Poll();
  writer_.DropOutput();
  return true;
}

bool SimPort::DsrOn() {
  writer_.Poll();
  return writer_.DsrOn();
}

IoResult SimPort::Write(const std::uint8_t* data, std::size_t n) {
  // With the realistic profile the bytes take their line time to reach the writer.
  if (writer_.Profile() == TimingProfile::kRealistic) {
    // The sleep comes before Receive, so the writer stamps the bytes with the time the last of
    // them arrives: for 3 bytes, 858 µs later.
    clock_.Sleep(kLineByteTime * static_cast<std::int64_t>(n));
  }
  writer_.Receive(data, n);
  return {n, false};
}

// The buffer is sized to max and then shrunk to the number of due bytes actually taken.
std::string SimPort::TakePendingInput(std::size_t max) {
  writer_.Poll();
  std::string taken(max, '\0');
  taken.resize(writer_.TakeOutput(reinterpret_cast<std::uint8_t*>(taken.data()), max));
  return taken;
}

IoResult SimPort::Read(std::uint8_t* data, std::size_t n) {
  IoResult result;
  if (n == 0) return result;
  // The total budget is fixed at the start of the read. The interval limit applies only once a
  // byte has come, and it is measured from the latest byte.
  const Micros deadline = clock_.Now() + Micros(std::chrono::milliseconds(timeouts_.ReadBudget(n)));
  const Micros interval = std::chrono::milliseconds(timeouts_.readInterval);
  Micros lastByteAt{0};
  for (;;) {
    writer_.Poll();
    const std::size_t got = writer_.TakeOutput(data + result.count, n - result.count);
    if (got > 0) {
      result.count += got;
      lastByteAt = clock_.Now();
    }
    if (result.count == n) break;
    // Wait, in virtual time, for the next byte or the next thing the writer does by itself,
    // unless a time-out comes first.
    Micros limit = deadline;
    if (result.count > 0 && interval.count() > 0) limit = std::min(limit, lastByteAt + interval);
    std::optional<Micros> next = writer_.NextOutputAt();
    if (auto timer = writer_.NextTimerAt(); timer && (!next || *timer < *next)) next = timer;
    // If nothing is scheduled before the limit, the clock jumps to the limit and the read returns
    // what it has, possibly less than n.
    if (!next || *next > limit) {
      clock_.AdvanceTo(limit);
      break;
    }
    // Moving at least 1 µs guarantees progress when the next event is already due, for example a
    // timer at now that Poll has just handled.
    clock_.AdvanceTo(std::max(*next, clock_.Now() + Micros{1}));
  }
  return result;
}

SimPortOpener::SimPortOpener(VirtualWriter& writer, VirtualClock& clock, std::string portName)
    : writer_(writer), clock_(clock), portName_(std::move(portName)) {}

std::unique_ptr<SerialPort> SimPortOpener::Open(const std::string& portName, std::string* error) {
  // Any other name fails, with a message written only when error is non-null.
  if (portName != portName_) {
    if (error) *error = "无法打开串口 " + portName + ": 虚拟编程器只接在 " + portName_ + " 上";
    return nullptr;
  }
  return std::make_unique<SimPort>(writer_, clock_, portName_);
}

}  // namespace kvl
