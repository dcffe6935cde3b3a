#pragma once
// The built-in virtual writer on a pseudo-terminal, for running the program without
// hardware: COM1 leads to it for this run only (nothing is written to the settings file);
// every other port name opens as usual.
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/port_names.h"
#include "sim/pty_server.h"
#include "sim/virtual_writer.h"

namespace kvl {

class VirtualLine final : public PortOpener {
 public:
  static constexpr const char* kPortName = "COM1";

  // Starts the writer and its pty; null on failure, with the reason in error. Port names
  // other than COM1 are opened by others, which must outlive the line.
  static std::unique_ptr<VirtualLine> Start(PortOpener& others, std::string* error);
  ~VirtualLine() override;

  std::unique_ptr<SerialPort> Open(const std::string& portName, std::string* error) override;
  const std::string& DevicePath() const { return server_->SlavePath(); }
  VirtualWriter& Writer() { return writer_; }

 private:
  explicit VirtualLine(PortOpener& others);

  PortOpener& others_;
  RealClock clock_;
  VirtualWriter writer_;
  std::unique_ptr<PtyWriterServer> server_;
};

}  // namespace kvl
