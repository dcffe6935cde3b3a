#pragma once
// The in-process driver of the virtual writer: a SerialPort on a virtual clock. Writes reach
// the writer at once; reads take what the writer has sent and advance the virtual clock
// exactly as the Win32 time-outs would let a real read wait: a read of n bytes ends when n
// bytes are in, when the total budget (multiplier * n + constant) is spent, or when the
// interval time-out passes after a byte without the next. DSR follows the writer's busy
// state. Multi-second time-outs therefore cost nothing and are exact. A read with a zero
// total budget returns what has arrived (the link never asks for an endless wait).
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/port_names.h"
#include "platform/serial_port.h"
#include "sim/virtual_writer.h"

namespace kvl {

class SimPort final : public SerialPort {
 public:
  SimPort(VirtualWriter& writer, VirtualClock& clock, std::string name = "COM1");

  std::string Name() const override { return name_; }
  bool SetupQueues(std::uint32_t, std::uint32_t) override { return true; }
  bool ClearErrors() override { return true; }
  bool ClearBreak() override { return true; }
  bool Purge() override;
  bool ApplyLineSettings() override { return true; }
  void SetTimeouts(const CommTimeouts& timeouts) override { timeouts_ = timeouts; }
  bool ClearRts() override { return true; }
  bool DsrOn() override;
  bool WaitTransmitted() override { return true; }
  IoResult Write(const std::uint8_t* data, std::size_t n) override;
  IoResult Read(std::uint8_t* data, std::size_t n) override;
  std::string TakePendingInput(std::size_t max) override;

  const CommTimeouts& Timeouts() const { return timeouts_; }

 private:
  VirtualWriter& writer_;
  VirtualClock& clock_;
  std::string name_;
  CommTimeouts timeouts_ = timeouts::kLinkSetup;
};

// Opens one port name (default "COM1") onto the given writer; every other name fails.
class SimPortOpener final : public PortOpener {
 public:
  SimPortOpener(VirtualWriter& writer, VirtualClock& clock, std::string portName = "COM1");
  std::unique_ptr<SerialPort> Open(const std::string& portName, std::string* error) override;
  const std::string& PortName() const { return portName_; }

 private:
  VirtualWriter& writer_;
  VirtualClock& clock_;
  std::string portName_;
};

}  // namespace kvl
