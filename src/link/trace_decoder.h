#pragma once
// Turns the calls crossing a serial port into trace lines, one event per line, each
// beginning with its direction ("TX" to the writer, "RX" from it):
//   TX 25 1F 9C             the raw bytes of one write of a command block
//   TX block op=29 ...      the block decoded field by field, once its 40 bytes are out
//   RX 5D 4A ...            the raw bytes of one read of the echo or of a reply
//   RX echo matches         the echo checked against the block
//   RX reply OK             a reply named: a token, a checksum, a progress address, data,
//                           the product code, the reset announcement
//   TX stream ... / RX stream ...   a code stream or a range read, summarised: length,
//                           16-bit sum, first and last bytes
// The secret field of the block and of its echo, and the writer's product code, are
// masked ("**") wherever they would appear; a download stream, scrambled with the product
// code, is summarised from its unscrambled contents and never shown as sent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

class TraceDecoder {
 public:
  using Sink = std::function<void(const std::string& line)>;
  explicit TraceDecoder(Sink sink);
  ~TraceDecoder();
  TraceDecoder(const TraceDecoder&) = delete;
  TraceDecoder& operator=(const TraceDecoder&) = delete;

  // Line errors were cleared: every read the link starts is preceded by this, while the
  // rest of a reply (after its first byte) is read without it.
  void Cleared();
  // The port was purged: a link-up begins, and a command block follows.
  void Purged();
  // One write or read call and what it moved.
  void Wrote(const std::uint8_t* data, std::size_t count, bool deviceError);
  void Read(std::size_t requested, const std::uint8_t* data, std::size_t count, bool deviceError);
  // Ends a reply or stream still open (the port is closing).
  void Flush();

 private:
  enum class Phase { kIdle, kBlock, kEcho, kBlockReply, kOperation };

  struct Stream {
    bool open = false;
    std::size_t bytes = 0;     // on the wire
    std::size_t inRange = 0;   // of which inside the block's range
    std::uint16_t sum = 0;     // of the bytes inside the range, unscrambled
    std::vector<std::uint8_t> first, last;
    bool deviceError = false;
  };

  void Emit(const std::string& line) { sink_(line); }
  void RawLine(const char* direction, const std::uint8_t* data, std::size_t count,
               std::size_t at, std::size_t secretFrom, std::size_t secretTo, bool deviceError);
  void BlockBytes(const std::uint8_t* data, std::size_t count);
  void EchoBytes(const std::uint8_t* data, std::size_t count);
  void OpenReply(const std::uint8_t* data, std::size_t count);
  void FinishReply();
  std::string NameReply() const;
  void AddToStream(Stream& s, const std::uint8_t* data, std::size_t count, bool unscramble);
  void FinishStream(Stream& s, const char* direction);
  void FinishAll();
  std::uint8_t Operation() const { return block_[5]; }
  std::size_t RangeLength() const;

  Sink sink_;
  Phase phase_ = Phase::kIdle;
  std::array<std::uint8_t, 40> block_{};
  std::size_t blockSeen_ = 0;
  std::array<std::uint8_t, 40> echo_{};
  std::size_t echoSeen_ = 0;
  bool clearedSinceRead_ = true;

  bool replyOpen_ = false;
  bool replySecret_ = false;
  std::size_t replyLength_ = 0;  // as the link asked for it
  std::vector<std::uint8_t> reply_;

  bool bulkArmed_ = false;     // a range read's data follows the next reply
  std::size_t bulkDue_ = 0;    // bytes of range data still due
  std::size_t bulkLength_ = 0;
  Stream out_, in_;
  std::optional<std::array<std::uint8_t, 8>> productCode_;  // the stream's key, never shown
};

// The decoded line of a descrambled command block ("TX block op=..."), the secret field
// masked.
std::string DescribeCommandBlock(const std::array<std::uint8_t, 40>& block);

}  // namespace kvl
