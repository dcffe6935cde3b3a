#pragma once
// SerialPort over a POSIX terminal device (a UART, a USB adapter or a pseudo-terminal),
// with the Win32 read/write time-out semantics emulated with poll().
#include <chrono>
#include <memory>
#include <string>

#include "platform/serial_port.h"
#include "platform/terminal_calls.h"

namespace kvl {

class PosixSerialPort final : public SerialPort {
 public:
  // Opens devicePath exclusively, without making it the controlling terminal. On failure
  // returns null and, when error is given, a sentence that says why (in the operator's
  // language, naming the device and what to do about it). DTR and RTS are held off from
  // the open onwards. calls reach the terminal settings and modem lines (tests watch them).
  static std::unique_ptr<PosixSerialPort> Open(const std::string& name,
                                               const std::string& devicePath,
                                               std::string* error = nullptr,
                                               TerminalCalls& calls = SystemTerminalCalls());
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  std::string Name() const override { return name_; }
  bool SetupQueues(std::uint32_t inBytes, std::uint32_t outBytes) override;
  bool ClearErrors() override;
  bool ClearBreak() override;
  bool Purge() override;
  bool ApplyLineSettings() override;
  void SetTimeouts(const CommTimeouts& timeouts) override { timeouts_ = timeouts; }
  std::string TakePendingInput(std::size_t max) override;
  bool ClearRts() override;
  bool DsrOn() override;
  bool WaitTransmitted() override;
  IoResult Write(const std::uint8_t* data, std::size_t n) override;
  IoResult Read(std::uint8_t* data, std::size_t n) override;

  // True when the device has modem lines (a real UART or adapter), false on a pty.
  bool HasModemLines() const { return hasModemLines_; }

 private:
  PosixSerialPort(std::string name, int fd, TerminalCalls& calls);
  bool Alive() const;
  // Lowers DTR and RTS where the device has modem lines.
  bool HoldControlLinesOff();
  bool DrainOutput();
  void PaceLine(std::size_t bytesWritten);

  std::string name_;
  int fd_;
  TerminalCalls& calls_;
  bool hasModemLines_ = false;
  bool paceLine_ = false;
  std::chrono::steady_clock::time_point lineFreeAt_{};
  CommTimeouts timeouts_ = timeouts::kLinkSetup;
};

// Time one byte takes on the writer's line: 38400 baud, 11 bits per byte (start, 8 data,
// parity, stop).
inline constexpr std::chrono::nanoseconds kByteTimeOnLine{11'000'000'000LL / 38400};

}  // namespace kvl
