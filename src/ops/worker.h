#pragma once
// The one thread that talks to the writer. It runs jobs one at a time: operations, writer
// detection and reset-listener runs. Instead of killing a listener in the middle of a read,
// an operation requested meanwhile waits for the listener's short run to end; a listener
// run is only accepted while nothing else runs or waits; and a second operation or probe
// is refused while one runs or waits, never started.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kvl {

enum class JobKind { kOperation, kDetection, kListener };

class Worker {
 public:
  Worker();
  ~Worker();  // lets the running job end, drops waiting ones, joins the thread
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Queues job; false when it is refused by the rules above.
  bool Submit(JobKind kind, std::function<void()> job);
  // True when no job runs and none waits.
  bool Idle() const;
  // Blocks the caller until the worker is idle.
  void WaitIdle();
  // True on the worker's own thread.
  bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Job {
    JobKind kind;
    std::function<void()> run;
  };
  void Loop();
  bool HoldsOperationLocked() const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  bool running_ = false;
  JobKind runningKind_ = JobKind::kListener;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kvl
