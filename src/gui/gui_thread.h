#pragma once
// Runs work on the GUI thread for the worker and waits for it: directly when already on
// the GUI thread, otherwise queued to the application object with the calling thread
// waiting until the work is done (a worker asking the operator waits for the answer).
// Once closed (the window has ended), calls that have not started are answered at once
// without running, so a worker never waits on a window that is gone.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace kvl {

class GuiThreadCalls {
 public:
  // True when the work ran; false when the calls were closed before it could start.
  bool Run(const std::function<void()>& work);
  // Releases every waiting call that has not started, and refuses new ones.
  void Close();

 private:
  struct Call {
    bool started = false;
    bool finished = false;
    bool ran = false;
  };
  // Shared with the queued work, which may outlive this object in the event queue.
  struct Shared {
    std::mutex mutex;
    std::condition_variable finished;
    std::set<std::shared_ptr<Call>> waiting;
    bool closed = false;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace kvl
