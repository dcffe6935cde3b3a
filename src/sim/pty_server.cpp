#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kvl {
namespace {

using Micros = std::chrono::microseconds;

// Output that cannot be written because nobody reads the slave is kept up to this much,
// oldest dropped first (a PC that comes back purges its input anyway).
constexpr std::size_t kMaxBacklog = 64 * 1024;
// Longest sleep of the serving loop when the writer has nothing scheduled.
constexpr Micros kIdleWait{100'000};

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool MakeLink(const std::string& target, const std::string& linkPath, std::string* error) {
  struct stat st {};
  if (::lstat(linkPath.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      if (error) *error = linkPath + " exists and is not a symbolic link";
      return false;
    }
    ::unlink(linkPath.c_str());
  }
  if (::symlink(target.c_str(), linkPath.c_str()) != 0) {
    if (error) *error = Errno(("cannot create " + linkPath).c_str());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<PtyWriterServer> PtyWriterServer::Start(VirtualWriter& writer,
                                                        const std::string& linkPath,
                                                        std::string* error,
                                                        std::function<void()> onVanish) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    if (error) *error = Errno("posix_openpt");
    return nullptr;
  }
  char name[PATH_MAX] = {};
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, name, sizeof name) != 0) {
    if (error) *error = Errno("pseudo-terminal set-up");
    ::close(master);
    return nullptr;
  }
  // Raw both ways: no echo, no line editing, no translation of the protocol's bytes.
  termios t{};
  if (::tcgetattr(master, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(master, TCSANOW, &t);
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (slave < 0 || wake < 0) {
    if (error) *error = Errno("pseudo-terminal set-up");
    if (slave >= 0) ::close(slave);
    if (wake >= 0) ::close(wake);
    ::close(master);
    return nullptr;
  }
  if (!linkPath.empty() && !MakeLink(name, linkPath, error)) {
    ::close(slave);
    ::close(wake);
    ::close(master);
    return nullptr;
  }
  std::unique_ptr<PtyWriterServer> server(
      new PtyWriterServer(writer, master, slave, wake, name, linkPath));
  server->onVanish_ = std::move(onVanish);
  server->running_ = true;
  server->thread_ = std::thread([s = server.get()] { s->Serve(); });
  return server;
}

PtyWriterServer::PtyWriterServer(VirtualWriter& writer, int masterFd, int slaveFd, int wakeFd,
                                 std::string slavePath, std::string linkPath)
    : writer_(writer),
      masterFd_(masterFd),
      slaveFd_(slaveFd),
      wakeFd_(wakeFd),
      slavePath_(std::move(slavePath)),
      linkPath_(std::move(linkPath)) {
  writer_.SetOutputListener([this] { Wake(); });
  writer_.JudgeGapsOnPollOnly();
}

PtyWriterServer::~PtyWriterServer() {
  Stop();
  writer_.SetOutputListener(nullptr);
  if (!linkPath_.empty()) {
    struct stat st {};
    if (::lstat(linkPath_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(linkPath_.c_str());
  }
  ::close(slaveFd_);
  ::close(masterFd_);
  ::close(wakeFd_);
}

void PtyWriterServer::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t w = ::write(wakeFd_, &one, sizeof one);
}

void PtyWriterServer::Stop() {
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

void PtyWriterServer::Serve() {
  RealClock clock;
  std::vector<std::uint8_t> backlog;
  std::uint8_t buffer[4096];
  while (!stop_) {
    // Everything the PC has written by now is taken before any gap is judged, and a gap is
    // judged only once the line has been seen empty: a serving thread that ran late must
    // not mistake bytes waiting in the pty for a quiet line and drop a stream.
    for (;;) {
      const ssize_t got = ::read(masterFd_, buffer, sizeof buffer);
      if (got <= 0) break;
      writer_.Receive(buffer, static_cast<std::size_t>(got));
    }
    writer_.Poll();
    // Everything the writer has sent by now goes to the PC.
    for (std::size_t n; (n = writer_.TakeOutput(buffer, sizeof buffer)) > 0;) {
      backlog.insert(backlog.end(), buffer, buffer + n);
    }
    while (!backlog.empty()) {
      ssize_t w = ::write(masterFd_, backlog.data(), backlog.size());
      if (w <= 0) break;
      backlog.erase(backlog.begin(), backlog.begin() + w);
    }
    if (onVanish_ && backlog.empty() && !writer_.NextOutputAt() && writer_.Vanished()) {
      onVanish_();
      onVanish_ = nullptr;
    }
    if (backlog.size() > kMaxBacklog) {
      backlog.erase(backlog.begin(), backlog.end() - static_cast<std::ptrdiff_t>(kMaxBacklog));
    }

    // Sleep until input arrives, the writer's next byte or timer is due, or a wake-up.
    Micros wait = kIdleWait;
    const Micros now = clock.Now();
    for (auto at : {writer_.NextOutputAt(), writer_.NextTimerAt()}) {
      if (at) wait = std::min(wait, std::max(Micros{0}, *at - now));
    }
    pollfd fds[2] = {{masterFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (!backlog.empty()) {
      fds[0].events |= POLLOUT;
      wait = std::min(wait, Micros{10'000});  // a pty without a reader never signals POLLOUT
    }
    timespec ts{static_cast<time_t>(wait.count() / 1'000'000),
                static_cast<long>(wait.count() % 1'000'000 * 1000)};
    int r = ::ppoll(fds, 2, &ts, nullptr);
    if (r < 0) continue;  // EINTR
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] ssize_t got = ::read(wakeFd_, &count, sizeof count);
    }
  }
}

}  // namespace kvl
