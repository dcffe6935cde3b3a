/*
 * Turns SIGINT into a readable descriptor and watches it on its own thread, with an eventfd to
 * stop that thread. The constructor blocks the signal before the watcher starts; the destructor
 * writes to the eventfd, joins the thread, and then closes both descriptors.
 */
#include "cli/interrupt.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>
#include <iostream>

namespace kvl::cli {

InterruptWatch::InterruptWatch() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  // If blocking fails, no descriptor or thread is made, and Ctrl-C keeps its default action.
  if (pthread_sigmask(SIG_BLOCK, &interrupt, nullptr) != 0) return;
  signalFd_ = ::signalfd(-1, &interrupt, SFD_CLOEXEC);
  stopFd_ = ::eventfd(0, EFD_CLOEXEC);
  if (signalFd_ >= 0 && stopFd_ >= 0) watcher_ = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch() {
  if (watcher_.joinable()) {
    const std::uint64_t one = 1;
    // The eventfd write wakes poll, which then returns; the join comes before the closes, so the
    // thread never polls a closed descriptor.
    [[maybe_unused]] const ssize_t w = ::write(stopFd_, &one, sizeof one);
    watcher_.join();
  }
  if (signalFd_ >= 0) ::close(signalFd_);
  if (stopFd_ >= 0) ::close(stopFd_);
}

void InterruptWatch::OnInterrupt(std::function<void()> stop,
                                 std::function<void(const std::string&)> say) {
  std::lock_guard lock(mutex_);
  stop_ = std::move(stop);
  say_ = std::move(say);
}

void InterruptWatch::Watch() {
  int seen = 0;
  for (;;) {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    signalfd_siginfo info{};
    if (::read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
    if (++seen == 1) {
      const std::string notice = "kvlwriter-cli: 正在中断操作 (再按一次 Ctrl-C 立即退出)";
      // The lock is held while say_ and stop_ run, so OnInterrupt waits until they finish.
      std::lock_guard lock(mutex_);
      if (say_) {
        say_(notice);
      } else {
        std::cerr << "\n" << notice << std::endl;
      }
      if (stop_) stop_();
      continue;
    }
    // The second one: the default action, which ends the process as a Ctrl-C does.
    ::signal(SIGINT, SIG_DFL);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    // Once SIGINT is unblocked in this thread, the raised signal is delivered here with its
    // default action.
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    ::raise(SIGINT);
  }
}

}  // namespace kvl::cli
