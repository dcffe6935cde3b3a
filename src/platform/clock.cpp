/*
 * Implements the real clock over steady_clock, and the virtual clock's forward-only advance.
 */
#include "platform/clock.h"

#include <thread>

namespace kvl {

std::chrono::microseconds RealClock::Now() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void RealClock::Sleep(std::chrono::microseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

void VirtualClock::AdvanceTo(std::chrono::microseconds t) {
  std::int64_t current = now_.load();
  // The compare-exchange retries when another thread moves now_ meanwhile, and stops once now_
  // already reaches t, so time never goes back.
  while (t.count() > current && !now_.compare_exchange_weak(current, t.count())) {
  }
}

}  // namespace kvl
