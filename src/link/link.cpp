/*
 * Implements the serial exchange with the writer on top of the station's port. The byte primitives
 * retry error clearing, write in 3-byte pieces and read in 256-byte pieces, and report trouble
 * through the station's LinkFailed and FailureCountArmed flags. LinkUp starts an operation: it
 * sets up the queues and configures the port, catching a pending reset announcement before the
 * purge discards it. It then waits for DSR to drop, and ExchangeBlock sends the scrambled command
 * block, checks the echo and expects "OK". ReadRange uses LinkUp to fetch a memory range and check
 * its 16-bit sum. Fail and MarkPortLost keep the port-lost text as the last status until the next
 * LinkUp resets portLost_.
 */
#include "link/link.h"

#include "link/reset_listener.h"

#include <algorithm>
#include <array>
#include <vector>

#include "link/link_texts.h"
#include "link/reply_token.h"
#include "link/scramble.h"

namespace kvl {

Link::Link(Station& station, Operator& op, Clock& clock)
    : station_(station), op_(op), clock_(clock) {}

void Link::Pause(int milliseconds) { clock_.Pause(Millis(milliseconds)); }

// Every failure of the link disarms the failure count: a sequence that fails because of the
// line or the writer's state is not counted against the chip.
void Link::MarkPortLost() {
  station_.FailureCountArmed = false;
  // The text is built and shown only on the first loss after a link-up; later calls only keep the
  // flags set.
  if (!portLost_) {
    portLost_ = true;
    station_.LinkFailed = true;
    lostText_ = text::PortLost(Port() ? Port()->Name() : std::string("?"));
    op_.SetStatusText(lostText_);
  }
  station_.LinkFailed = true;
}

void Link::ShowPortLostLast() {
  if (portLost_) op_.SetStatusText(lostText_);
}

void Link::Fail(const std::string& text) {
  station_.FailureCountArmed = false;
  station_.LinkFailed = true;
  // The port-lost text, shown when the loss was noticed, stays the last word.
  if (!portLost_) op_.SetStatusText(text);
}

// Clears the line errors and then the break condition, each with up to kClearAttempts tries; the
// break step runs only once the errors cleared. With no port it returns false without marking the
// port lost.
bool Link::ClearLineErrors() {
  SerialPort* port = Port();
  if (port == nullptr) return false;
  bool cleared = false;
  for (int i = 0; i < kClearAttempts && !cleared; ++i) cleared = port->ClearErrors();
  if (cleared) {
    cleared = false;
    for (int i = 0; i < kClearAttempts && !cleared; ++i) cleared = port->ClearBreak();
  }
  if (!cleared) MarkPortLost();
  return cleared;
}

bool Link::ConfigurePort() {
  if (!ClearLineErrors()) return false;
  // Non-null from here on, since ClearLineErrors returns false when there is no port.
  SerialPort* port = Port();
  if (NoticeResetAnnouncement()) return false;
  bool purged = false;
  for (int i = 0; i < kClearAttempts && !purged; ++i) purged = port->Purge();
  if (!purged) {
    MarkPortLost();
    return false;
  }
  port->ApplyLineSettings();  // a pty refuses parity; the outcome is not acted on
  return true;
}

bool Link::NoticeResetAnnouncement() {
  SerialPort* port = Port();
  if (port == nullptr) return false;
  const std::string pending = port->TakePendingInput(4096);
  if (pending.find(kResetAnnouncement) == std::string::npos) return false;
  // The writer restarted while the PC was busy and its memory is gone: an operation that
  // went on would program and verify against erased memory and report a good chip. Stop,
  // as the reset listener would have told the operator, and count no chip for it.
  station_.WriterFound = true;
  station_.FillCodeBuffer();
  station_.CodeDownloaded = false;
  station_.FailureCountArmed = false;
  Fail(kResetNoticeText);
  return true;
}

// Polls once per millisecond: true as soon as DSR is off or there is no port, false when DSR
// stayed on for every poll, e.g. about one second for LinkUp's 1000 polls.
bool Link::WaitWriterReady(int polls) {
  SerialPort* port = Port();
  for (int i = 0; i < polls; ++i) {
    Pause(1);
    if (port == nullptr || !port->DsrOn()) return true;
  }
  return false;
}

std::size_t Link::WriteBlock(const std::uint8_t* data, std::size_t n) {
  SerialPort* port = Port();
  if (port == nullptr) return 0;
  port->SetTimeouts(timeouts::kWrite);
  std::size_t total = 0;
  int stalls = 0;
  while (total < n) {
    if (!ClearLineErrors()) return total;
    // At most 3 bytes per call; the 40-byte block takes 14 calls (13 × 3 + 1) when each call moves
    // all it is offered.
    IoResult r = port->Write(data + total, std::min<std::size_t>(3, n - total));
    if (r.deviceError) {
      MarkPortLost();
      return total;
    }
    total += r.count;
    // An empty write adds to stalls and any progress resets it, so only kWriteStallLimit empty
    // writes in a row mark the port lost.
    stalls = r.count == 0 ? stalls + 1 : 0;
    if (stalls >= kWriteStallLimit) {
      MarkPortLost();
      return total;
    }
  }
  return total;
}

std::size_t Link::ReadBlock(std::uint8_t* data, std::size_t n) {
  SerialPort* port = Port();
  if (n == 0) return 0;
  if (port == nullptr) {
    station_.LinkFailed = true;
    return 0;
  }
  port->SetTimeouts(timeouts::kBulkRead);
  std::size_t total = 0;
  while (total < n) {
    if (!ClearLineErrors()) return total;
    IoResult r = port->Read(data + total, std::min<std::size_t>(256, n - total));
    total += r.count;
    if (r.deviceError) {
      MarkPortLost();
      return total;
    }
    // A short piece goes on to the next one; only a piece of zero bytes ends the read early.
    if (r.count == 0) {
      station_.LinkFailed = true;
      return total;
    }
  }
  return total;
}

// A missing or short rest is not flagged: the bytes not read stay zero from the fill, which
// ReplyIs then sees as the end of the reply.
void Link::ReadReply(std::uint8_t* buffer, std::size_t size, std::size_t n, int attempts) {
  std::fill(buffer, buffer + size, std::uint8_t{0});
  SerialPort* port = Port();
  bool gotFirst = false;
  for (int i = 0; i < attempts && port != nullptr && !gotFirst; ++i) {
    if (!ClearLineErrors()) return;
    IoResult r = port->Read(buffer, 1);
    if (r.deviceError) {
      MarkPortLost();
      return;
    }
    gotFirst = r.count == 1;
  }
  if (!gotFirst) {
    station_.LinkFailed = true;
    return;
  }
  if (n >= 2) {
    Pause(10);
    // The rest fits in the size - 1 bytes after the first; e.g. n = 2 with size 100 reads 1 byte.
    std::size_t rest = std::min(n - 1, size - 1);
    IoResult r = port->Read(buffer + 1, rest);
    if (r.deviceError) MarkPortLost();
  }
}

std::uint16_t Link::ReadWord16() {
  std::array<std::uint8_t, 8> buffer{};
  ReadReply(buffer.data(), buffer.size(), 2, 30);
  // Returns 0 whenever LinkFailed is set, including when it was already set before this call.
  if (station_.LinkFailed) return 0;
  // Big-endian: bytes 12 34 give 0x1234.
  return static_cast<std::uint16_t>((buffer[0] << 8) | buffer[1]);
}

std::uint32_t Link::ReadWord24() {
  std::array<std::uint8_t, 8> buffer{};
  ReadReply(buffer.data(), buffer.size(), 3, 20);
  if (station_.LinkFailed) return 0;
  return (std::uint32_t{buffer[0]} << 16) | (std::uint32_t{buffer[1]} << 8) | buffer[2];
}

void Link::BusyFailure() {
  station_.FailureCountArmed = false;
  // Unlike Fail alone, a busy failure also arms the retry timer.
  station_.RetryTimerArmed = true;
  Fail(text::kWriterBusy);
}

bool Link::ExchangeBlock() {
  // Cleared first so that the echo check below sees only failures of this exchange.
  station_.LinkFailed = false;
  const WireBlock wire = AddKey(station_.Block.Bytes(), ScrambleKeySend);
  if (WriteBlock(wire.data(), wire.size()) != wire.size()) {
    BusyFailure();
    return false;
  }
  // The block must have left the port before the 100 ms pause and the echo read.
  if (SerialPort* port = Port(); port != nullptr && !port->WaitTransmitted()) {
    MarkPortLost();
    BusyFailure();
    return false;
  }
  Pause(100);
  WireBlock echo{};
  ReadBlock(echo.data(), echo.size());
  // The echo must be the block plus the echo key; any difference, a short read included, is
  // treated as busy.
  if (station_.LinkFailed || SubtractKey(echo, ScrambleKeyEcho) != station_.Block.Bytes()) {
    BusyFailure();
    return false;
  }
  std::array<std::uint8_t, 100> reply{};
  ReadReply(reply.data(), reply.size(), 2, 10);
  // Any other reply, including none at all, is reported as the writer being locked.
  if (ReplyIs(reply.data(), "OK")) return true;
  Fail(text::kWriterLocked);
  return false;
}

bool Link::LinkUp() {
  // Reset so that a loss from an earlier operation no longer hides this operation's texts.
  portLost_ = false;
  SerialPort* port = Port();
  if (port == nullptr || !port->SetupQueues(1024, 1024)) {
    op_.MessageBox(text::kPortRefused, text::kPortRefusedCaption, Icon::kWarning, Buttons::kOk);
    station_.PortStarted = false;
    station_.WriterFound = false;
    Fail(text::kPortHardwareError);
    // A port that no longer takes its settings has gone (here the queue request is the
    // check that the device still answers): the last word names it.
    if (port != nullptr) MarkPortLost();
    return false;
  }
  if (!ConfigurePort()) return false;
  port->SetTimeouts(timeouts::kLinkSetup);
  station_.LinkFailed = false;
  port->ClearRts();
  if (!WaitWriterReady(1000)) {
    Fail(text::kWriterBusyDsr);
    return false;
  }
  if (!ExchangeBlock()) return false;
  port->SetTimeouts(timeouts::kLinked);
  return true;
}

void Link::ReadRange(std::uint8_t operation, std::uint8_t* destination, std::size_t capacity,
                     std::uint32_t start, std::uint32_t end) {
  // An end below the start wraps to a length no buffer holds, as unsigned arithmetic would.
  const std::size_t length = end >= start ? std::size_t{end} - start + 1 : capacity + 1;
  // e.g. start 0x100 and end 0x1FF give 256 bytes; a capacity of 255 stops with the warning before
  // anything is sent.
  if (capacity < length) {
    op_.MessageBox(text::kRangeTooLarge, "", Icon::kWarning, Buttons::kOk);
    return;
  }
  station_.Block.SetStart(start);
  station_.Block.SetEnd(end);
  station_.Block.SetOperation(operation);
  station_.LinkFailed = false;
  if (!LinkUp()) return;
  std::array<std::uint8_t, 16> reply{};
  // The writer's first answer to the block: "EV" reports a voltage fault, and anything else lets
  // the data follow.
  ReadReply(reply.data(), reply.size(), 2, 50);
  if (ReplyIs(reply.data(), "EV")) {
    ReportVoltageFault();
    return;
  }
  std::fill(destination, destination + std::min<std::size_t>(4, length), std::uint8_t{0});
  Pause(200);
  ReadBlock(destination, length);
  if (!station_.LinkFailed) {
    std::uint16_t sum = 0;
    // 16-bit sum wrapping modulo 65536, compared with the writer's big-endian sum read right after
    // the data.
    for (std::size_t i = 0; i < length; ++i) sum = static_cast<std::uint16_t>(sum + destination[i]);
    std::uint16_t writerSum = ReadWord16();
    if (!station_.LinkFailed && writerSum == sum) return;
  }
  // Reached on a failed data read, a failed sum read or a sum mismatch.
  Fail(text::kDataReadError);
}

void Link::ReportVoltageFault() {
  station_.LinkFailed = true;
  op_.MessageBox(text::kVoltageFault, text::kVoltageFaultCaption, Icon::kWarning, Buttons::kOk);
  op_.SetStatusText(text::kVoltageFaultStatus);
}

}  // namespace kvl
