#pragma once
// A SerialPort decorator that records every byte crossing the port, one line per call, for
// the command line's --trace and for diagnosing a writer in the field. The first 40 bytes
// written after each purge are a command block: they are decoded field by field, and its
// secret field (password or product code) is masked in the decoded and the raw lines alike,
// and so is the same field of the writer's echo of the block, from which it could be
// recovered as well.
#include <functional>
#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace kvl {

class TracingPort final : public SerialPort {
 public:
  using Sink = std::function<void(const std::string& line)>;
  TracingPort(std::unique_ptr<SerialPort> inner, Sink sink);

  std::string Name() const override { return inner_->Name(); }
  bool SetupQueues(std::uint32_t in, std::uint32_t out) override { return inner_->SetupQueues(in, out); }
  bool ClearErrors() override { return inner_->ClearErrors(); }
  bool ClearBreak() override { return inner_->ClearBreak(); }
  bool Purge() override;
  bool ApplyLineSettings() override { return inner_->ApplyLineSettings(); }
  void SetTimeouts(const CommTimeouts& t) override { inner_->SetTimeouts(t); }
  bool ClearRts() override { return inner_->ClearRts(); }
  bool DsrOn() override { return inner_->DsrOn(); }
  bool WaitTransmitted() override { return inner_->WaitTransmitted(); }
  IoResult Write(const std::uint8_t* data, std::size_t n) override;
  IoResult Read(std::uint8_t* data, std::size_t n) override;

 private:
  std::unique_ptr<SerialPort> inner_;
  Sink sink_;
  std::size_t blockBytesSeen_ = 40;  // 40 = not inside a command block
  std::size_t echoBytesSeen_ = 40;   // bytes of the block's echo read so far; 40 = none due
  std::uint8_t block_[40] = {};
};

// One decoded line for a descrambled command block, the secret field masked.
std::string DescribeCommandBlock(const std::uint8_t (&block)[40]);

}  // namespace kvl
