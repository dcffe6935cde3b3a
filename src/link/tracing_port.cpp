/*
 * Forwards each SerialPort call to the wrapped port and tells the decoder about clears, purges,
 * writes and reads, so the trace follows the link's calls in their order.
 */
#include "link/tracing_port.h"

namespace kvl {

TracingPort::TracingPort(std::unique_ptr<SerialPort> inner, Sink sink)
    : inner_(std::move(inner)), decoder_(std::move(sink)) {}

// Ends any reply or stream still open, so its summary line is not lost.
TracingPort::~TracingPort() { decoder_.Flush(); }

bool TracingPort::ClearErrors() {
  decoder_.Cleared();
  return inner_->ClearErrors();
}

bool TracingPort::Purge() {
  decoder_.Purged();  // a link-up purges, then sends its block
  return inner_->Purge();
}

IoResult TracingPort::Write(const std::uint8_t* data, std::size_t n) {
  IoResult r = inner_->Write(data, n);
  // Only the r.count bytes the inner write reports are traced, and only after that write returns.
  decoder_.Wrote(data, r.count, r.deviceError);
  return r;
}

std::string TracingPort::TakePendingInput(std::size_t max) {
  std::string taken = inner_->TakePendingInput(max);
  if (!taken.empty()) {
    // Pending input is traced as a read that asked for exactly what it got, with no device error.
    decoder_.Read(taken.size(), reinterpret_cast<const std::uint8_t*>(taken.data()), taken.size(), false);
  }
  return taken;
}

IoResult TracingPort::Read(std::uint8_t* data, std::size_t n) {
  IoResult r = inner_->Read(data, n);
  decoder_.Read(n, data, r.count, r.deviceError);
  return r;
}

}  // namespace kvl
