#pragma once
// A scripted writer whose answers are queued, and helpers to build answers.
#include <deque>
#include <vector>

#include "support/writer_peer.h"

namespace kvl::test {

// A WriterPeer that answers the coming blocks from a queue, in order; with no answer left
// it echoes and sends nothing.
class BlockPeer : public WriterPeer {
 public:
  explicit BlockPeer(ScriptedPort& port) : WriterPeer(port) {
    answer = [this](const WireBlock&) {
      if (answers.empty()) return Bytes{};
      Bytes next = std::move(answers.front());
      answers.pop_front();
      return next;
    };
  }

  std::deque<Bytes> answers;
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
