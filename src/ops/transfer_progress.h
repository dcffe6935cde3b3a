#pragma once
// Structured progress of one long transfer over an address range, besides its status
// texts: reports (stage, bytes done, bytes in the range) to the Operator and, when the
// transfer ends in any way, tells it so once, if anything was reported at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "station/operator.h"

namespace kvl {

class TransferProgress {
 public:
  // stage: "download", "program", "verify", "blank", "checksum", "copy".
  TransferProgress(Operator& op, std::string stage, std::uint32_t start, std::uint32_t end);
  ~TransferProgress();
  TransferProgress(const TransferProgress&) = delete;
  TransferProgress& operator=(const TransferProgress&) = delete;

  // The transfer has dealt with every address up to and including address.
  void Reached(std::uint32_t address);
  // The transfer has dealt with bytes bytes of the range.
  void Done(std::size_t bytes);
  std::size_t Total() const { return total_; }

 private:
  Operator& op_;
  std::string stage_;
  std::uint32_t start_;
  std::size_t total_;
  bool reported_ = false;
};

}  // namespace kvl
