#pragma once
// A station on a scripted writer for the offline settings: each operation code gets the
// answer the test sets after the link-up's "OK" (by default "OK"), and the password dialog
// is answered once per test unless it says otherwise.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/scripted_station.h"

namespace kvl::test {

class OfflineTest : public ::testing::Test, public ScriptedStation {
 protected:
  OfflineTest() {
    peer.answer = [this](const WireBlock& block) {
      const int code = block[CommandBlock::kOperationAt];
      const auto it = replies.find(code);
      return ToBytes("OK" + (it == replies.end() ? std::string("OK") : it->second));
    };
  }

  // The blocks received with code, in order.
  std::vector<WireBlock> BlocksWithCode(int code) const {
    std::vector<WireBlock> found;
    for (const auto& b : peer.blocks)
      if (b[CommandBlock::kOperationAt] == code) found.push_back(b);
    return found;
  }
  static std::uint32_t Field24(const WireBlock& block, std::size_t at) {
    return (std::uint32_t{block[at]} << 16) | (std::uint32_t{block[at + 1]} << 8) | block[at + 2];
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : op.boxes) texts.push_back(box.text);
    return texts;
  }

  // What the writer answers after the link-up, by operation code.
  std::map<int, std::string> replies;
};

}  // namespace kvl::test
