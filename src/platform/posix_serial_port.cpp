#include "platform/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/port_open_error.h"

namespace kvl {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Errors after which the device will not come back on this descriptor.
bool IsDeviceGone(int error) {
  return error == EIO || error == ENXIO || error == ENODEV || error == EBADF || error == EPIPE;
}

// Modem-line and break ioctls fail like this on devices without modem lines (ptys).
bool IsNotSupported(int error) { return error == ENOTTY || error == EINVAL; }

// Waits for fd to become ready for events until deadline; true when ready.
bool WaitReady(int fd, short events, SteadyClock::time_point deadline, short* revents) {
  for (;;) {
    auto left = deadline - SteadyClock::now();
    if (left < SteadyClock::duration::zero()) left = SteadyClock::duration::zero();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{fd, events, 0};
    int r = ppoll(&p, 1, &ts, nullptr);
    if (r < 0 && errno == EINTR) continue;
    *revents = r > 0 ? p.revents : 0;
    return r > 0;
  }
}

bool PacingRequested() {
  const char* v = std::getenv("KVLWRITER_PACE_LINE");
  return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

}  // namespace

std::unique_ptr<PosixSerialPort> PosixSerialPort::Open(const std::string& name,
                                                       const std::string& devicePath,
                                                       std::string* error,
                                                       TerminalCalls& calls) {
  auto fail = [&](int e) -> std::unique_ptr<PosixSerialPort> {
    if (error != nullptr) *error = PortOpenError(name, devicePath, e);
    return nullptr;
  };
  int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  // Only a terminal is a serial line: /dev/null or a regular file would otherwise fail
  // later, at the exclusive mode, and read as a port another program holds.
  termios t{};
  if (calls.GetAttributes(fd, &t) != 0) {
    const int e = errno;
    ::close(fd);
    return fail(e);
  }
  // Exclusive use: other programs of ours see the lock, others the terminal's exclusive mode.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    const int e = errno;
    ::close(fd);
    return fail(e == EWOULDBLOCK ? EBUSY : e);
  }
  return std::unique_ptr<PosixSerialPort>(new PosixSerialPort(name, fd, calls));
}

PosixSerialPort::PosixSerialPort(std::string name, int fd, TerminalCalls& calls)
    : name_(std::move(name)), fd_(fd), calls_(calls) {
  int lines = 0;
  hasModemLines_ = calls_.ModemLines(fd_, TIOCMGET, &lines) == 0;
  paceLine_ = !hasModemLines_ && PacingRequested();
  // Opening a tty raises DTR and RTS; the writer's line has both held off from the start.
  HoldControlLinesOff();
}

bool PosixSerialPort::HoldControlLinesOff() {
  if (!hasModemLines_) return true;
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (calls_.ModemLines(fd_, TIOCMBIC, &lines) == 0) return true;
  return IsNotSupported(errno);
}

PosixSerialPort::~PosixSerialPort() {
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
}

bool PosixSerialPort::Alive() const {
  termios t{};
  return calls_.GetAttributes(fd_, &t) == 0;
}

bool PosixSerialPort::SetupQueues(std::uint32_t, std::uint32_t) {
  // The kernel owns the queue sizes; what matters here is that the device still answers.
  return Alive();
}

bool PosixSerialPort::ClearErrors() {
  // Line errors reach us as damaged bytes, which the protocol's comparisons catch; what is
  // left to check is that the device is still there.
  return Alive();
}

std::string PosixSerialPort::TakePendingInput(std::size_t max) {
  std::string taken;
  char chunk[256];
  while (taken.size() < max) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
    const ssize_t r = ::read(fd_, chunk, std::min(sizeof chunk, max - taken.size()));
    if (r <= 0) break;
    taken.append(chunk, static_cast<std::size_t>(r));
  }
  return taken;
}

bool PosixSerialPort::ClearBreak() {
  if (::ioctl(fd_, TIOCCBRK) == 0) return true;
  return IsNotSupported(errno);
}

bool PosixSerialPort::DrainOutput() {
  // A write returns once the bytes are in the kernel's transmit buffer. Let them reach the
  // wire before anything is thrown away, bounded by their line time plus a margin.
  int pending = 0;
  if (::ioctl(fd_, TIOCOUTQ, &pending) != 0) return !IsDeviceGone(errno);
  auto deadline = SteadyClock::now() + kByteTimeOnLine * pending + std::chrono::milliseconds(100);
  while (pending > 0 && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (::ioctl(fd_, TIOCOUTQ, &pending) != 0) return !IsDeviceGone(errno);
  }
  if (paceLine_) std::this_thread::sleep_until(lineFreeAt_);
  return true;
}

bool PosixSerialPort::Purge() {
  if (!DrainOutput()) return false;
  if (::tcflush(fd_, TCIOFLUSH) == 0) return true;
  return !IsDeviceGone(errno);
}

bool PosixSerialPort::ApplyLineSettings() {
  termios t{};
  if (calls_.GetAttributes(fd_, &t) != 0) return false;
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B38400);
  ::cfsetospeed(&t, B38400);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARODD | CRTSCTS);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  // Even parity goes out on the wire, but received bytes are not checked against it: with
  // INPCK a byte with a parity or framing error would arrive as 0x00 instead of as it
  // came, and the protocol's own comparisons are what catch a damaged reply.
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | IGNPAR | PARMRK | INPCK);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  termios withParity = t;
  withParity.c_cflag |= PARENB;
  bool took = calls_.SetAttributes(fd_, withParity) == 0;
  // A pseudo-terminal refuses parity; raw mode must still take, or the line discipline
  // would echo and edit the protocol's bytes.
  if (!took) calls_.SetAttributes(fd_, t);
  // A speed change from 0 baud raises DTR and RTS again; every line setting leaves them off.
  HoldControlLinesOff();
  return took;
}

bool PosixSerialPort::ClearRts() {
  if (!hasModemLines_) return true;
  int rts = TIOCM_RTS;
  if (calls_.ModemLines(fd_, TIOCMBIC, &rts) == 0) return true;
  return IsNotSupported(errno);
}

bool PosixSerialPort::DsrOn() {
  if (!hasModemLines_) return false;
  int lines = 0;
  if (calls_.ModemLines(fd_, TIOCMGET, &lines) != 0) return false;
  return (lines & TIOCM_DSR) != 0;
}

bool PosixSerialPort::WaitTransmitted() { return DrainOutput(); }

void PosixSerialPort::PaceLine(std::size_t bytesWritten) {
  // A UART takes written bytes into its transmit FIFO and the write returns at once; only a
  // full FIFO holds the writer back. Modelling the FIFO (16 bytes, as a 16550 has) lets the
  // bytes still queued absorb a late wake-up, which would otherwise stretch every later
  // write; waiting until it is half empty wakes the writer once per few writes, not each.
  constexpr auto kFifo = kByteTimeOnLine * 16;
  const auto now = SteadyClock::now();
  if (lineFreeAt_ < now) lineFreeAt_ = now;
  lineFreeAt_ += std::chrono::duration_cast<SteadyClock::duration>(kByteTimeOnLine * bytesWritten);
  if (lineFreeAt_ - now > kFifo) {
    std::this_thread::sleep_until(lineFreeAt_ - std::chrono::duration_cast<SteadyClock::duration>(kFifo / 2));
  }
}

IoResult PosixSerialPort::Write(const std::uint8_t* data, std::size_t n) {
  IoResult result;
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeouts_.WriteBudget(n));
  while (result.count < n) {
    ssize_t w = ::write(fd_, data + result.count, n - result.count);
    if (w > 0) {
      result.count += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) {
      result.deviceError = IsDeviceGone(errno);
      break;
    }
    short revents = 0;
    if (!WaitReady(fd_, POLLOUT, deadline, &revents)) break;
    if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
      result.deviceError = true;
      break;
    }
  }
  if (paceLine_ && result.count > 0) PaceLine(result.count);
  return result;
}

IoResult PosixSerialPort::Read(std::uint8_t* data, std::size_t n) {
  IoResult result;
  if (n == 0) return result;
  const auto start = SteadyClock::now();
  const auto totalDeadline = start + std::chrono::milliseconds(timeouts_.ReadBudget(n));
  const auto interval = std::chrono::milliseconds(timeouts_.readInterval);
  auto deadline = totalDeadline;
  short revents = 0;
  while (result.count < n) {
    ssize_t r = ::read(fd_, data + result.count, n - result.count);
    if (r > 0) {
      result.count += static_cast<std::size_t>(r);
      // After the first byte, a gap longer than the interval time-out also ends the read.
      if (timeouts_.readInterval != 0) deadline = std::min(totalDeadline, SteadyClock::now() + interval);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) {
      result.deviceError = IsDeviceGone(errno);
      break;
    }
    // Readable but nothing to read after a hang-up: the peer or the device is gone.
    if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
      result.deviceError = true;
      break;
    }
    if (!WaitReady(fd_, POLLIN, deadline, &revents)) break;
  }
  return result;
}

}  // namespace kvl
