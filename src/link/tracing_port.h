#pragma once
// A SerialPort decorator that records every byte crossing the port, for the command line's
// --trace, the window's KVLWRITER_TRACE and for diagnosing a writer in the field. It hands
// each call to a TraceDecoder, which writes the lines: raw bytes of command blocks, echoes
// and replies, each block decoded field by field, replies named, streams summarised. The
// secret field (password or product code) of the block and of its echo, and the product
// code the writer reads out, are masked in every line.
#include <functional>
#include <memory>
#include <string>

#include "link/trace_decoder.h"
#include "platform/serial_port.h"

namespace kvl {

class TracingPort final : public SerialPort {
 public:
  using Sink = TraceDecoder::Sink;
  TracingPort(std::unique_ptr<SerialPort> inner, Sink sink);
  ~TracingPort() override;

  std::string Name() const override { return inner_->Name(); }
  bool SetupQueues(std::uint32_t in, std::uint32_t out) override { return inner_->SetupQueues(in, out); }
  bool ClearErrors() override;
  bool ClearBreak() override { return inner_->ClearBreak(); }
  bool Purge() override;
  bool ApplyLineSettings() override { return inner_->ApplyLineSettings(); }
  void SetTimeouts(const CommTimeouts& t) override { inner_->SetTimeouts(t); }
  bool ClearRts() override { return inner_->ClearRts(); }
  bool DsrOn() override { return inner_->DsrOn(); }
  bool WaitTransmitted() override { return inner_->WaitTransmitted(); }
  IoResult Write(const std::uint8_t* data, std::size_t n) override;
  IoResult Read(std::uint8_t* data, std::size_t n) override;
  std::string TakePendingInput(std::size_t max) override;

 private:
  std::unique_ptr<SerialPort> inner_;
  TraceDecoder decoder_;
};

}  // namespace kvl
