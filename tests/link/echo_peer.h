#pragma once
// A minimal writer for link tests: takes the scrambled command block off a ScriptedPort,
// echoes it with the echo key (or a doctored echo), then sends the scripted replies.
#include <functional>

#include "link/scramble.h"
#include "support/scripted_port.h"

namespace kvl::test {

class EchoPeer {
 public:
  explicit EchoPeer(ScriptedPort& port) : port_(port) {
    port_.onWrite = [this](const Bytes& chunk) { Take(chunk); };
  }

  // Bytes sent after the echo of the next block.
  Bytes after = ToBytes("OK");
  // Applied to the echo before it is sent.
  std::function<void(WireBlock&)> doctorEcho;
  // The last block received, descrambled.
  WireBlock lastBlock{};
  int blocksReceived = 0;

 private:
  void Take(const Bytes& chunk) {
    pending_.insert(pending_.end(), chunk.begin(), chunk.end());
    if (pending_.size() < CommandBlock::kSize) return;
    WireBlock wire{};
    std::copy_n(pending_.begin(), wire.size(), wire.begin());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(wire.size()));
    lastBlock = SubtractKey(wire, ScrambleKeySend);
    ++blocksReceived;
    WireBlock echo = AddKey(lastBlock, ScrambleKeyEcho);
    if (doctorEcho) doctorEcho(echo);
    port_.Feed(Bytes(echo.begin(), echo.end()));
    port_.Feed(after);
  }

  ScriptedPort& port_;
  Bytes pending_;
};

}  // namespace kvl::test
