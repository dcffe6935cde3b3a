/*
 * Turns the bytes the link writes and reads into readable trace lines. A phase machine follows
 * each exchange: the 40 outgoing block bytes are unscrambled and described, the echo is compared
 * with them, and the first reply ends the block. After that, the operation's reads and writes
 * become replies or streams. Replies stay open until a later read or write ends them, and streams
 * keep a byte count, a 16-bit sum and the first and last eight bytes. A read that follows
 * Cleared() starts a new reply or bulk piece, while one without it continues the open reply. The
 * block's tail from kSecretAt and the product-code reply print as "**".
 */
#include "link/trace_decoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "link/operation_names.h"
#include "link/scramble.h"
#include "station/command_block.h"

namespace kvl {
namespace {

constexpr std::size_t kBlockSize = CommandBlock::kSize;
constexpr std::size_t kSecretFrom = CommandBlock::kSecretAt;
constexpr std::size_t kShownEnds = 8;  // first and last bytes of a stream
// An empty secret range [0, 0) masks nothing.
constexpr std::size_t kNothingSecret = 0;
constexpr char kReset[] = "KVL20ARESET";

// Operations whose stream is scrambled with the product code, and those that read a range.
bool StreamsCode(std::uint8_t op) { return op == 2 || op == 40; }
bool ReadsRange(std::uint8_t op) { return op == 3 || op == 16 || op == 22; }

// Output longer than 399 characters is cut by vsnprintf, which still zero-terminates the line.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char line[400];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return line;
}

// The one place where secret bytes are kept out of the trace: the cell of every byte whose
// position (at + i) lies in [secretFrom, secretTo) prints as "**".
std::string MaskedHex(const std::uint8_t* data, std::size_t n, std::size_t at,
                      std::size_t secretFrom, std::size_t secretTo) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t position = at + i;
    // e.g. with at = 3 and a secret range [4, 40), the bytes at positions 3 and 4 print as " 1A
    // **".
    out += position >= secretFrom && position < secretTo ? " **" : Format(" %02X", unsigned{data[i]});
  }
  return out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  return MaskedHex(bytes.data(), bytes.size(), 0, 0, kNothingSecret);
}

// The bytes as cells joined by blanks, "-" when there are none.
std::string Cells(const std::vector<std::uint8_t>& bytes) {
  // substr(1) drops the blank in front of the first cell.
  return bytes.empty() ? "-" : Hex(bytes).substr(1);
}

// "OK", "NO", "EV" or "ET" when the reply is that token (followed by zeros only).
std::optional<std::string> Token(const std::vector<std::uint8_t>& reply) {
  if (reply.size() < 2) return std::nullopt;
  for (const char* token : {"OK", "NO", "EV", "ET"}) {
    if (reply[0] != token[0] || reply[1] != token[1]) continue;
    // A reply of exactly two bytes also matches, since all_of over no bytes is true.
    if (std::all_of(reply.begin() + 2, reply.end(), [](std::uint8_t b) { return b == 0; })) {
      return std::string(token);
    }
  }
  return std::nullopt;
}

std::uint32_t Big(const std::uint8_t* p, std::size_t n) {
  std::uint32_t v = 0;
  // Big-endian: 01 23 45 gives 0x012345.
  for (std::size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

std::string DescribeCommandBlock(const std::array<std::uint8_t, 40>& bytes) {
  CommandBlock b;
  // The block is already unscrambled; its secret field is never printed, only whether a signature
  // is present.
  b.Bytes() = bytes;
  return Format(
      "TX block op=%u name=%s chip=%u format=%u volt=%02X options=%02X flags=%02X counter=%u "
      "max=%u idrom=%06X idstart=%u idstep=%u start=%05X end=%05X value=%04X "
      "secret=********%s",
      unsigned{b.Operation()}, OperationName(b.Operation()), unsigned{b.ChipType()},
      unsigned{b.DataType()}, unsigned{b.Voltages()}, unsigned{b.Options()}, unsigned{b.Flags()},
      b.Counter(), b.CounterMaximum(), b.IdRomAddress(), b.IdStart(), unsigned{b.IdStep()},
      b.Start(), b.End(), unsigned{b.Value16()}, b.HasSignature() ? "" : " (no signature)");
}

TraceDecoder::TraceDecoder(Sink sink) : sink_(std::move(sink)) {}

// Flushes so that an open reply or stream still gets its line when the decoder ends.
TraceDecoder::~TraceDecoder() { Flush(); }

void TraceDecoder::Cleared() { clearedSinceRead_ = true; }

void TraceDecoder::Purged() {
  // Ends any open reply and streams, reports a block or echo cut short, and takes the next written
  // bytes as a new block.
  FinishAll();
  if (phase_ == Phase::kBlock && blockSeen_ > 0) {
    Emit(Format("TX block incomplete (%zu of 40 bytes)", blockSeen_));
  }
  if (phase_ == Phase::kEcho) Emit(Format("RX echo incomplete (%zu of 40 bytes)", echoSeen_));
  phase_ = Phase::kBlock;
  blockSeen_ = 0;
}

void TraceDecoder::Flush() { FinishAll(); }

void TraceDecoder::FinishAll() {
  FinishReply();
  FinishStream(out_, "TX");
  FinishStream(in_, "RX");
  // Zeroed so that no later read is taken for range data.
  bulkDue_ = 0;
}

void TraceDecoder::RawLine(const char* direction, const std::uint8_t* data, std::size_t count,
                           std::size_t at, std::size_t secretFrom, std::size_t secretTo,
                           bool deviceError) {
  // An empty transfer without a device error prints nothing.
  if (count == 0 && !deviceError) return;
  Emit(direction + MaskedHex(data, count, at, secretFrom, secretTo) +
       (deviceError ? " (device error)" : ""));
}

void TraceDecoder::Wrote(const std::uint8_t* data, std::size_t count, bool deviceError) {
  if (phase_ == Phase::kBlock) {
    // Positions count from blockSeen_, so a block split over 3-byte writes masks the right cells.
    RawLine("TX", data, count, blockSeen_, kSecretFrom, kBlockSize, deviceError);
    BlockBytes(data, count);
    return;
  }
  // A write after reads ends the open reply and the incoming stream, so each change of direction
  // starts new lines.
  FinishReply();
  FinishStream(in_, "RX");
  if (count == 0) {
    if (deviceError) Emit("TX (device error)");
    return;
  }
  AddToStream(out_, data, count, StreamsCode(Operation()));
  out_.deviceError = out_.deviceError || deviceError;
}

void TraceDecoder::BlockBytes(const std::uint8_t* data, std::size_t count) {
  // Stops at 40 bytes; any bytes past the block in the same write are dropped.
  for (std::size_t i = 0; i < count && blockSeen_ < kBlockSize; ++i, ++blockSeen_) {
    block_[blockSeen_] =
        static_cast<std::uint8_t>(data[i] - static_cast<std::uint8_t>(ScrambleKeySend[blockSeen_]));
  }
  if (blockSeen_ < kBlockSize) return;
  Emit(DescribeCommandBlock(block_));
  phase_ = Phase::kEcho;
  echoSeen_ = 0;
  // Only range reads expect bulk data after their first operation reply.
  bulkArmed_ = ReadsRange(Operation());
}

void TraceDecoder::EchoBytes(const std::uint8_t* data, std::size_t count) {
  for (std::size_t i = 0; i < count && echoSeen_ < kBlockSize; ++i, ++echoSeen_) {
    echo_[echoSeen_] = data[i];
  }
  if (echoSeen_ < kBlockSize) return;
  WireBlock echo;
  std::copy(echo_.begin(), echo_.end(), echo.begin());
  // The echo is the block plus the echo key, so subtracting that key should give block_ back.
  const WireBlock back = SubtractKey(echo, ScrambleKeyEcho);
  const auto differs = std::mismatch(back.begin(), back.end(), block_.begin());
  if (differs.first == back.end()) {
    Emit("RX echo matches");
  } else {
    // e.g. a first difference at index 12 prints "RX echo differs at byte 12".
    Emit(Format("RX echo differs at byte %zu", static_cast<std::size_t>(differs.first - back.begin())));
  }
  phase_ = Phase::kBlockReply;
}

void TraceDecoder::Read(std::size_t requested, const std::uint8_t* data, std::size_t count,
                        bool deviceError) {
  const bool cleared = clearedSinceRead_;
  // The flag is consumed by this read only.
  clearedSinceRead_ = false;
  FinishStream(out_, "TX");

  if (phase_ == Phase::kEcho) {
    RawLine("RX", data, count, echoSeen_, kSecretFrom, kBlockSize, deviceError);
    if (count == 0) {  // the link gives the echo up
      Emit(Format("RX echo incomplete (%zu of 40 bytes)", echoSeen_));
      // Later reads are no longer treated as echo; the next Purged expects a block again.
      phase_ = Phase::kIdle;
      return;
    }
    EchoBytes(data, count);
    return;
  }
  // Bulk data is a cleared read while no reply is open and range bytes are due; e.g. range
  // 0x100-0x1FF makes 256 bytes due.
  if (bulkDue_ > 0 && cleared && !replyOpen_) {
    AddToStream(in_, data, count, false);
    in_.deviceError = in_.deviceError || deviceError;
    // The min keeps bulkDue_ from wrapping when a read delivers more than is due.
    bulkDue_ -= std::min(bulkDue_, count);
    if (count == 0 || bulkDue_ == 0) FinishStream(in_, "RX");
    return;
  }
  if (replyOpen_ && !cleared) {  // the rest of a reply whose first byte came
    RawLine("RX", data, count, reply_.size(), 0, replySecret_ ? SIZE_MAX : kNothingSecret,
            deviceError);
    reply_.insert(reply_.end(), data, data + count);
    // The length is the first byte plus what this read asked for; e.g. a 2-byte reply asks for 1
    // more, giving 2.
    replyLength_ = 1 + requested;
    FinishReply();
    return;
  }
  if (count == 0) {  // an attempt that found nothing yet
    if (deviceError) Emit("RX (device error)");
    return;
  }
  FinishReply();  // a one-byte reply ends where the next read begins
  OpenReply(data, count);
  RawLine("RX", data, count, 0, 0, replySecret_ ? SIZE_MAX : kNothingSecret, deviceError);
}

void TraceDecoder::OpenReply(const std::uint8_t* data, std::size_t count) {
  replyOpen_ = true;
  // Only a reply read during operation 42 is masked and kept as the product code.
  replySecret_ = phase_ == Phase::kOperation && Operation() == 42;
  reply_.assign(data, data + count);
  replyLength_ = count;
}

void TraceDecoder::FinishReply() {
  if (!replyOpen_) return;
  replyOpen_ = false;
  std::string line = NameReply();
  if (reply_.size() < replyLength_) line += Format(" (%zu of %zu bytes)", reply_.size(), replyLength_);
  Emit(line);
  if (replySecret_) {
    std::array<std::uint8_t, 8> key{};  // missing bytes stay zero, as the link leaves them
    // The product code stays kept for later streams of operations 2 and 40.
    std::copy_n(reply_.begin(), std::min(reply_.size(), key.size()), key.begin());
    productCode_ = key;
  }
  if (phase_ == Phase::kBlockReply) {
    phase_ = Phase::kOperation;
  } else if (phase_ == Phase::kOperation && bulkArmed_) {
    // A range read answers its block with a first reply ("EV" ends it), then the data.
    bulkArmed_ = false;
    // After "EV" the writer sends no data, so nothing becomes due.
    if (Token(reply_) != "EV") {
      bulkLength_ = RangeLength();
      bulkDue_ = bulkLength_;
    }
  }
}

std::string TraceDecoder::NameReply() const {
  // Only the 11 letters are compared, whatever follows them.
  if (reply_.size() >= 11 && std::memcmp(reply_.data(), kReset, 11) == 0) {
    return "RX reset announcement KVL20ARESET";
  }
  if (replySecret_) return "RX product code (masked)";
  if (const auto token = Token(reply_)) return "RX reply " + *token;
  const bool inOperation = phase_ == Phase::kOperation;
  const bool configuration = inOperation && Operation() == 37;
  // Outside operation 37, exactly 2 or 3 complete bytes print as a checksum or address, e.g. 12 34
  // as "RX checksum 1234".
  if (!configuration && replyLength_ == 2 && reply_.size() == 2) {
    return Format("RX checksum %04X", Big(reply_.data(), 2));
  }
  if (!configuration && replyLength_ == 3 && reply_.size() == 3) {
    return Format("RX address %05X", Big(reply_.data(), 3));
  }
  // In this phase, any reply that is not a token is shown as the writer's refusal.
  if (phase_ == Phase::kBlockReply) return "RX reply not OK:" + Hex(reply_);
  return Format("RX data %zu bytes:", reply_.size()) + Hex(reply_);
}

std::size_t TraceDecoder::RangeLength() const {
  CommandBlock b;
  b.Bytes() = block_;
  // e.g. start 0x00100 and end 0x001FF give 256; an end below the start gives 0.
  return b.End() >= b.Start() ? std::size_t{b.End()} - b.Start() + 1 : 0;
}

void TraceDecoder::AddToStream(Stream& s, const std::uint8_t* data, std::size_t count,
                               bool unscramble) {
  if (!s.open) {
    s = Stream{};
    s.open = true;
  }
  // Outgoing streams are limited to the block's range length, while incoming ones are counted
  // without a limit.
  const std::size_t length = &s == &out_ ? RangeLength() : SIZE_MAX;
  for (std::size_t i = 0; i < count; ++i, ++s.bytes) {
    // Bytes past the range still count in s.bytes, which FinishStream reports as past-end.
    if (s.bytes >= length) continue;  // what the last write carries past the end
    std::uint8_t b = data[i];
    // XOR with the 8-byte product code, repeating every 8 bytes; with no code known, the bytes
    // pass unchanged.
    if (unscramble) b ^= productCode_ ? (*productCode_)[s.bytes % 8] : 0;
    ++s.inRange;
    s.sum = static_cast<std::uint16_t>(s.sum + b);
    if (s.first.size() < kShownEnds) s.first.push_back(b);
    s.last.push_back(b);
    // Keeps a sliding window of the last 8 bytes.
    if (s.last.size() > kShownEnds) s.last.erase(s.last.begin());
  }
}

void TraceDecoder::FinishStream(Stream& s, const char* direction) {
  if (!s.open) return;
  s.open = false;
  std::string line = Format("%s stream bytes=%zu", direction, s.bytes);
  const bool outgoing = &s == &out_;
  // Without the product code, the sum and ends would be taken over scrambled bytes, so only the
  // count is printed.
  if (outgoing && StreamsCode(Operation()) && !productCode_) {
    line += " (contents not shown: its key, the product code, was not read)";
  } else {
    if (outgoing) {
      CommandBlock b;
      b.Bytes() = block_;
      line += Format(" range=%05X-%05X", b.Start(), b.End());
      if (s.bytes > s.inRange) line += Format(" past-end=%zu", s.bytes - s.inRange);
    }
    line += Format(" sum=%04X first=", unsigned{s.sum}) + Cells(s.first) + " last=" + Cells(s.last);
    // An incoming stream shorter than the requested range is marked, e.g. "(short: 200 of 256)".
    if (!outgoing && s.bytes < bulkLength_) line += Format(" (short: %zu of %zu)", s.bytes, bulkLength_);
  }
  if (s.deviceError) line += " (device error)";
  Emit(line);
}

}  // namespace kvl
