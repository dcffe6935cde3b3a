/*
 * Serves COM1 from a VirtualWriter on a real clock with the realistic profile, reached through a
 * PtyWriterServer's pseudo-terminal. Every other port name goes to the wrapped opener.
 */
#include "sim/virtual_line.h"

#include "platform/posix_serial_port.h"

namespace kvl {

// The constructor relies on clock_ being declared before writer_, so the clock exists when the
// writer takes it.
VirtualLine::VirtualLine(PortOpener& others)
    : others_(others), writer_(clock_, TimingProfile::kRealistic) {}

VirtualLine::~VirtualLine() {
  // server_ is null when Start failed, so there is nothing to stop.
  if (server_) server_->Stop();
}

std::unique_ptr<VirtualLine> VirtualLine::Start(PortOpener& others, std::string* error) {
  std::unique_ptr<VirtualLine> line(new VirtualLine(others));
  // The chip is inserted before the server starts serving, so the first command already finds a
  // blank MTP chip.
  line->writer_.InsertChip(ChipKind::kMtp);
  line->server_ = PtyWriterServer::Start(line->writer_, "", error);
  if (!line->server_) return nullptr;
  return line;
}

std::unique_ptr<SerialPort> VirtualLine::Open(const std::string& portName, std::string* error) {
  if (portName != kPortName) return others_.Open(portName, error);
  // COM1 opens as a real POSIX serial port on the pty's slave device.
  return PosixSerialPort::Open(portName, server_->SlavePath(), error);
}

}  // namespace kvl
