#pragma once
// A scripted writer on a ScriptedPort: takes each scrambled command block the PC writes,
// echoes it with the echo key and then sends the next scripted answer ("OK" and whatever
// the operation returns). With no answer left it echoes and sends nothing.
#include <deque>
#include <vector>

#include "link/scramble.h"
#include "support/scripted_port.h"

namespace kvl::test {

class BlockPeer {
 public:
  explicit BlockPeer(ScriptedPort& port) : port_(port) {
    port_.onWrite = [this](const Bytes& chunk) { Take(chunk); };
  }

  // Answers for the coming blocks, in order.
  std::deque<Bytes> answers;
  // Every block received, descrambled.
  std::vector<WireBlock> blocks;

 private:
  void Take(const Bytes& chunk) {
    pending_.insert(pending_.end(), chunk.begin(), chunk.end());
    if (pending_.size() < CommandBlock::kSize) return;
    WireBlock wire{};
    std::copy_n(pending_.begin(), wire.size(), wire.begin());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(wire.size()));
    blocks.push_back(SubtractKey(wire, ScrambleKeySend));
    const WireBlock echo = AddKey(blocks.back(), ScrambleKeyEcho);
    port_.Feed(Bytes(echo.begin(), echo.end()));
    if (!answers.empty()) {
      port_.Feed(answers.front());
      answers.pop_front();
    }
  }

  ScriptedPort& port_;
  Bytes pending_;
};

// Bytes from a list of small numbers, for answers such as {0x00, 0x81, 0x2C}.
inline Bytes Raw(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace kvl::test
