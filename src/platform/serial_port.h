#pragma once
// The serial port as the link layer sees it: the Win32 communications calls the writer's
// protocol was designed around, reduced to what the protocol needs. Implementations: the
// POSIX termios port, the in-process virtual writer, and decorators (trace, faults).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kvl {

// Read and write time-outs with the Win32 meaning, in milliseconds: a read of n bytes gives
// up after readTotalMultiplier * n + readTotalConstant, or when readInterval passes between
// two bytes after the first one; a write gives up after writeTotalMultiplier * n +
// writeTotalConstant.
struct CommTimeouts {
  std::uint32_t readInterval = 0;
  std::uint32_t readTotalMultiplier = 0;
  std::uint32_t readTotalConstant = 0;
  std::uint32_t writeTotalMultiplier = 0;
  std::uint32_t writeTotalConstant = 0;

  std::uint64_t ReadBudget(std::size_t n) const {
    return std::uint64_t{readTotalMultiplier} * n + readTotalConstant;
  }
  std::uint64_t WriteBudget(std::size_t n) const {
    return std::uint64_t{writeTotalMultiplier} * n + writeTotalConstant;
  }
  friend bool operator==(const CommTimeouts&, const CommTimeouts&) = default;
};

// The four time-out sets of the link.
namespace timeouts {
inline constexpr CommTimeouts kLinkSetup{5, 5, 5, 5, 5};
inline constexpr CommTimeouts kLinked{9, 9, 9, 9, 9};
inline constexpr CommTimeouts kWrite{9, 9, 9, 9, 9};
inline constexpr CommTimeouts kBulkRead{9, 50, 9, 50, 9};
}  // namespace timeouts

// The outcome of one read or write call: how many bytes moved, and whether the device
// reported an error that no retry can mend (unplugged adapter, closed peer).
struct IoResult {
  std::size_t count = 0;
  bool deviceError = false;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // The name the port was opened by ("COM1" or a device path), for messages.
  virtual std::string Name() const = 0;

  // Driver queue request (SetupComm). False when the port no longer works.
  virtual bool SetupQueues(std::uint32_t inBytes, std::uint32_t outBytes) = 0;
  // Clear pending line errors (ClearCommError); false when the device is gone.
  virtual bool ClearErrors() = 0;
  // End a break condition (ClearCommBreak); false when the device is gone.
  virtual bool ClearBreak() = 0;
  // Drop unread input and unsent output (PurgeComm with all four flags); false when gone.
  virtual bool Purge() = 0;
  // 38400 baud, 8 data bits, even parity sent, 1 stop bit, raw, no flow control, DTR and
  // RTS off. Received bytes are delivered as they came, parity errors included.
  // The result says whether the settings took; the link does not act on it.
  virtual bool ApplyLineSettings() = 0;
  virtual void SetTimeouts(const CommTimeouts& timeouts) = 0;
  // Takes at most max bytes that have arrived and not been read, without waiting. The link
  // looks at them before a purge discards them, for the writer's reset announcement. A port
  // that cannot tell returns nothing.
  virtual std::string TakePendingInput(std::size_t /*max*/) { return {}; }
  // Clear RTS (EscapeCommFunction CLRRTS). Skipped where the device has no modem lines.
  virtual bool ClearRts() = 0;
  // The writer holds DSR on while it is busy. Reads as off where there are no modem lines.
  virtual bool DsrOn() = 0;
  // Block until everything written is on the wire (EV_TXEMPTY), bounded by the line time.
  virtual bool WaitTransmitted() = 0;

  virtual IoResult Write(const std::uint8_t* data, std::size_t n) = 0;
  virtual IoResult Read(std::uint8_t* data, std::size_t n) = 0;
};

}  // namespace kvl
