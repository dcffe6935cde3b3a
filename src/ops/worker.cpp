#include "ops/worker.h"

#include <pthread.h>
#include <sched.h>

namespace kvl {
namespace {

// The writer's timing is kept by this thread, so it asks to run ahead of every ordinary
// thread: round-robin real-time scheduling at the lowest real-time priority, which already
// beats all normal threads and leaves the system's own real-time threads ahead of it. A
// system that refuses (no privilege, no real-time budget) keeps it at normal priority.
void AskForRealTimePriority() {
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  if (param.sched_priority < 0) return;
  (void)pthread_setschedparam(pthread_self(), SCHED_RR, &param);
}

}  // namespace

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

bool Worker::HoldsOperationLocked() const {
  if (running_ && runningKind_ != JobKind::kListener) return true;
  for (const Job& job : queue_) {
    if (job.kind != JobKind::kListener) return true;
  }
  return false;
}

bool Worker::Submit(JobKind kind, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    if (kind == JobKind::kListener) {
      if (running_ || !queue_.empty()) return false;
    } else if (HoldsOperationLocked()) {
      return false;
    }
    queue_.push_back({kind, std::move(job)});
  }
  wake_.notify_one();
  return true;
}

bool Worker::Idle() const {
  std::lock_guard lock(mutex_);
  return !running_ && queue_.empty();
}

void Worker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (!running_ && queue_.empty()); });
}

void Worker::Loop() {
  AskForRealTimePriority();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    runningKind_ = job.kind;
    lock.unlock();
    job.run();
    lock.lock();
    running_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  running_ = false;
  idle_.notify_all();
}

}  // namespace kvl
