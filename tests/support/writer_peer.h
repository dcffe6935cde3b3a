#pragma once
// A writer for byte-exact operation tests over a ScriptedPort: takes each scrambled
// command block off the line, echoes it with the echo key, then sends what `answer` gives
// for that block (by default "OK"). Every block received is kept, descrambled.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/scramble.h"
#include "support/scripted_port.h"

namespace kvl::test {

class WriterPeer {
 public:
  explicit WriterPeer(ScriptedPort& port) : port_(port) {
    port_.onWrite = [this](const Bytes& chunk) { Take(chunk); };
  }

  std::function<Bytes(const WireBlock&)> answer = [](const WireBlock&) { return ToBytes("OK"); };
  // Applied to the echo before it is sent, to play a garbled writer.
  std::function<void(WireBlock&)> doctorEcho;
  std::vector<WireBlock> blocks;

  // Every block is answered with the same bytes.
  void AlwaysAnswer(Bytes bytes) {
    answer = [bytes = std::move(bytes)](const WireBlock&) { return bytes; };
  }

  // The operation codes of the blocks received, in order.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& b : blocks) codes.push_back(b[CommandBlock::kOperationAt]);
    return codes;
  }

  // What a writer sends after link-up for a ranged read: its token, the bytes, their
  // 16-bit sum big-endian.
  static Bytes RangeReply(const std::uint8_t* data, std::size_t n) {
    Bytes reply = ToBytes("OK");
    reply.insert(reply.end(), data, data + n);
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += data[i];
    reply.push_back(static_cast<std::uint8_t>(sum >> 8));
    reply.push_back(static_cast<std::uint8_t>(sum));
    return reply;
  }

 private:
  void Take(const Bytes& chunk) {
    pending_.insert(pending_.end(), chunk.begin(), chunk.end());
    while (pending_.size() >= CommandBlock::kSize) {
      WireBlock wire{};
      std::copy_n(pending_.begin(), wire.size(), wire.begin());
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(wire.size()));
      const WireBlock block = SubtractKey(wire, ScrambleKeySend);
      blocks.push_back(block);
      WireBlock echo = AddKey(block, ScrambleKeyEcho);
      if (doctorEcho) doctorEcho(echo);
      port_.Feed(Bytes(echo.begin(), echo.end()));
      port_.Feed(answer(block));
    }
  }

  ScriptedPort& port_;
  Bytes pending_;
};

}  // namespace kvl::test
