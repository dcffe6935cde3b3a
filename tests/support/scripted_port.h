#pragma once
// A SerialPort for byte-exact link tests on the virtual clock. It records every call, and
// delivers what the test fed it; a read that finds nothing waits out its time-out budget on
// the virtual clock and returns 0.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace kvl::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

class ScriptedPort : public SerialPort {
 public:
  explicit ScriptedPort(VirtualClock& clock, std::string name = "COM1")
      : clock_(clock), name_(std::move(name)) {}

  // What the peer sends next.
  void Feed(const Bytes& bytes) { input_.insert(input_.end(), bytes.begin(), bytes.end()); }
  void Feed(const std::string& text) { Feed(ToBytes(text)); }
  // The next read call that reaches this point delivers nothing.
  void FeedSilence() { input_.push_back(kSilence); }
  std::size_t Pending() const { return input_.size(); }

  // Called with the bytes of every write call, so a test can answer like a peer.
  std::function<void(const Bytes&)> onWrite;

  // Knobs.
  bool dsrOn = false;
  bool setupQueuesFails = false;
  bool deviceGone = false;              // every call reports the device gone
  int clearErrorsFailuresLeft = 0;      // ClearErrors fails this many times first
  std::size_t maxBytesPerWrite = 1 << 30;
  int zeroWritesLeft = 0;               // this many write calls move nothing

  // Records.
  std::vector<Bytes> writes;
  std::vector<std::size_t> readRequests;
  std::vector<CommTimeouts> timeoutsApplied;
  int purges = 0;
  int rtsClears = 0;
  int dsrPolls = 0;
  int lineSettingsApplied = 0;

  Bytes AllWritten() const {
    Bytes all;
    for (const auto& w : writes) all.insert(all.end(), w.begin(), w.end());
    return all;
  }

  std::string Name() const override { return name_; }
  bool SetupQueues(std::uint32_t, std::uint32_t) override { return !setupQueuesFails && !deviceGone; }
  bool ClearErrors() override {
    if (deviceGone) return false;
    if (clearErrorsFailuresLeft > 0) {
      --clearErrorsFailuresLeft;
      return false;
    }
    return true;
  }
  bool ClearBreak() override { return !deviceGone; }
  // Like the real purge, drops what the peer sent and nobody read.
  bool Purge() override {
    ++purges;
    input_.clear();
    return !deviceGone;
  }
  bool ApplyLineSettings() override {
    ++lineSettingsApplied;
    return true;
  }
  void SetTimeouts(const CommTimeouts& t) override {
    timeouts_ = t;
    timeoutsApplied.push_back(t);
  }
  bool ClearRts() override {
    ++rtsClears;
    return true;
  }
  bool DsrOn() override {
    ++dsrPolls;
    return dsrOn;
  }
  bool WaitTransmitted() override { return !deviceGone; }

  IoResult Write(const std::uint8_t* data, std::size_t n) override {
    if (deviceGone) return {0, true};
    if (zeroWritesLeft > 0) {
      --zeroWritesLeft;
      clock_.Sleep(std::chrono::milliseconds(timeouts_.WriteBudget(n)));
      writes.emplace_back();
      return {0, false};
    }
    std::size_t take = std::min(n, maxBytesPerWrite);
    Bytes chunk(data, data + take);
    writes.push_back(chunk);
    if (onWrite) onWrite(chunk);
    return {take, false};
  }

  IoResult Read(std::uint8_t* data, std::size_t n) override {
    readRequests.push_back(n);
    if (deviceGone) return {0, true};
    std::size_t got = 0;
    while (got < n && !input_.empty() && input_.front() != kSilence) {
      data[got++] = static_cast<std::uint8_t>(input_.front());
      input_.pop_front();
    }
    if (got == 0) {
      if (!input_.empty() && input_.front() == kSilence) input_.pop_front();
      clock_.Sleep(std::chrono::milliseconds(timeouts_.ReadBudget(n)));
    }
    return {got, false};
  }

 private:
  static constexpr int kSilence = -1;
  VirtualClock& clock_;
  std::string name_;
  std::deque<int> input_;
  CommTimeouts timeouts_;
};

}  // namespace kvl::test
