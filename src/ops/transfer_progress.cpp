/*
 * Turns reached addresses into byte counts over an inclusive range for the Operator. On
 * destruction it ends the progress only if something was reported.
 */
#include "ops/transfer_progress.h"

#include <algorithm>

namespace kvl {

TransferProgress::TransferProgress(Operator& op, std::string stage, std::uint32_t start,
                                   std::uint32_t end)
    : op_(op),
      stage_(std::move(stage)),
      start_(start),
      total_(end >= start ? std::size_t{end} - start + 1 : 0) {}

TransferProgress::~TransferProgress() {
  if (reported_) op_.EndProgress();
}

void TransferProgress::Reached(std::uint32_t address) {
  Done(address >= start_ ? std::size_t{address} - start_ + 1 : 0);
}

void TransferProgress::Done(std::size_t bytes) {
  reported_ = true;
  op_.ReportProgress({stage_, std::min(bytes, total_), total_});
}

}  // namespace kvl
