#pragma once
// Ctrl-C on the command line: the first asks the running operation to stop, as a
// double-click on the window's status line does (a HEX save then ends between pages and
// leaves no half-written file); a second one ends the program at once.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kvl::cli {

class InterruptWatch {
 public:
  // Blocks SIGINT in this thread and in every thread started after it, and watches for it
  // on a thread of its own. Make it before any other thread.
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // What the first Ctrl-C does, and where its notice goes (standard error when say is
  // empty; several writers print it as a whole line among theirs).
  void OnInterrupt(std::function<void()> stop,
                   std::function<void(const std::string&)> say = nullptr);

 private:
  void Watch();

  int signalFd_ = -1;
  int stopFd_ = -1;
  std::mutex mutex_;
  std::function<void()> stop_;
  std::function<void(const std::string&)> say_;
  std::thread watcher_;
};

}  // namespace kvl::cli
