#pragma once
// Time for the link: pauses and the virtual writer's read time-outs go through a Clock.
// The real clock sleeps; the virtual clock only advances a counter, so a test of a
// many-second time-out takes no time and is exact.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace kvl {

using Millis = std::chrono::milliseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time since an arbitrary origin.
  virtual std::chrono::microseconds Now() const = 0;
  // Block the calling thread (really or virtually) for the given time.
  virtual void Sleep(std::chrono::microseconds duration) = 0;
  void Pause(Millis duration) { Sleep(duration); }
};

class RealClock final : public Clock {
 public:
  std::chrono::microseconds Now() const override;
  void Sleep(std::chrono::microseconds duration) override;
};

class VirtualClock final : public Clock {
 public:
  std::chrono::microseconds Now() const override { return std::chrono::microseconds(now_.load()); }
  void Sleep(std::chrono::microseconds duration) override { now_ += duration.count(); }
  // Moves time forward to t if t lies ahead.
  void AdvanceTo(std::chrono::microseconds t);

 private:
  std::atomic<std::int64_t> now_{0};
};

}  // namespace kvl
