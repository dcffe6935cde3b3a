#pragma once
// A serial port whose peer's every byte comes from the fuzz input. Writes are taken and
// forgotten; a read delivers the next input bytes, and once the input is used up it waits
// out its time-out budget on the virtual clock and delivers nothing, as a silent writer does.
// With autoEcho set the port answers every command block with its correct echo and "OK"
// before the input's bytes, so that the input reaches what follows a link-up; without it
// the input has to supply the echo itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "link/scramble.h"
#include "platform/clock.h"
#include "platform/port_names.h"
#include "platform/serial_port.h"

namespace kvl::fuzz {

struct Replies {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  bool dsrOn = false;
  bool autoEcho = false;

  void Reset(const std::uint8_t* d, std::size_t n) {
    data = d;
    size = n;
    pos = 0;
    blockSeen = 0;
    echoLength = echoPos = 0;
  }

  // The command block being written since the last link-up, and the echo waiting for it.
  std::array<std::uint8_t, CommandBlock::kSize> block{};
  std::size_t blockSeen = 0;
  std::array<std::uint8_t, CommandBlock::kSize + 2> echo{};
  std::size_t echoLength = 0;
  std::size_t echoPos = 0;
};

class FuzzPort final : public SerialPort {
 public:
  FuzzPort(Replies& replies, VirtualClock& clock) : replies_(replies), clock_(clock) {}

  std::string Name() const override { return "COM1"; }
  bool SetupQueues(std::uint32_t, std::uint32_t) override {
    replies_.blockSeen = 0;  // a link-up: the next 40 bytes written are a command block
    return true;
  }
  bool ClearErrors() override { return true; }
  bool ClearBreak() override { return true; }
  bool Purge() override { return true; }
  bool ApplyLineSettings() override { return true; }
  void SetTimeouts(const CommTimeouts& timeouts) override { timeouts_ = timeouts; }
  bool ClearRts() override { return true; }
  bool DsrOn() override { return replies_.dsrOn; }
  bool WaitTransmitted() override { return true; }
  IoResult Write(const std::uint8_t* data, std::size_t n) override {
    Replies& r = replies_;
    for (std::size_t i = 0; i < n && r.autoEcho && r.blockSeen < r.block.size(); ++i) {
      r.block[r.blockSeen++] = data[i];
      if (r.blockSeen == r.block.size()) QueueEcho();
    }
    return {n, false};
  }
  IoResult Read(std::uint8_t* data, std::size_t n) override {
    Replies& r = replies_;
    std::size_t got = std::min(n, r.echoLength - r.echoPos);
    std::copy_n(r.echo.begin() + static_cast<std::ptrdiff_t>(r.echoPos), got, data);
    r.echoPos += got;
    const std::size_t more = std::min(n - got, r.size - r.pos);
    std::copy_n(r.data + r.pos, more, data + got);
    r.pos += more;
    got += more;
    if (got < n) clock_.Sleep(std::chrono::milliseconds(timeouts_.ReadBudget(n)));
    return {got, false};
  }

 private:
  void QueueEcho() {
    Replies& r = replies_;
    const WireBlock plain = SubtractKey(r.block, ScrambleKeySend);
    const WireBlock echo = AddKey(plain, ScrambleKeyEcho);
    std::copy(echo.begin(), echo.end(), r.echo.begin());
    r.echo[echo.size()] = 'O';
    r.echo[echo.size() + 1] = 'K';
    r.echoLength = r.echo.size();
    r.echoPos = 0;
  }

  Replies& replies_;
  VirtualClock& clock_;
  CommTimeouts timeouts_ = timeouts::kLinkSetup;
};

class FuzzPortOpener final : public PortOpener {
 public:
  FuzzPortOpener(Replies& replies, VirtualClock& clock) : replies_(replies), clock_(clock) {}
  std::unique_ptr<SerialPort> Open(const std::string&, std::string*) override {
    return std::make_unique<FuzzPort>(replies_, clock_);
  }

 private:
  Replies& replies_;
  VirtualClock& clock_;
};

}  // namespace kvl::fuzz
