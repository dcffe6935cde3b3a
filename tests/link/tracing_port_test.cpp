// The trace decorator records traffic, decodes the command block and never shows its secret.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/writer_peer.h"
#include "link/link.h"
#include "link/tracing_port.h"
#include "support/recording_operator.h"

namespace kvl::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(TracingPortTest, DecodesTheBlockAndMasksTheSecretField) {
  VirtualClock clock;
  auto inner = std::make_unique<ScriptedPort>(clock);
  WriterPeer peer(*inner);
  std::vector<std::string> lines;
  Station station;
  station.Port = std::make_unique<TracingPort>(std::move(inner),
                                               [&](const std::string& l) { lines.push_back(l); });
  station.Block.WriteSignature();
  station.Block.SetOperation(29);
  station.Block.SetStart(0x1234);
  station.Block.SetSecret({'s', 'e', 'c', 'r', 'e', 't', '4', '2'});
  RecordingOperator op;
  Link link(station, op, clock);
  ASSERT_TRUE(link.LinkUp());

  std::string all;
  for (const auto& l : lines) all += l + "\n";
  EXPECT_THAT(all, HasSubstr("block op=29"));
  EXPECT_THAT(all, HasSubstr("start=01234"));
  EXPECT_THAT(all, HasSubstr("RX 4F\nRX 4B\n"));  // "OK", read as first byte and rest
  // The last two written pieces carry bytes 36..39: all masked.
  EXPECT_THAT(all, HasSubstr("TX ** ** **\n"));
  // No scrambled or plain secret byte appears in any line.
  std::array<std::uint8_t, 8> secret = station.Block.Secret();
  for (std::size_t i = 0; i < secret.size(); ++i) {
    char scrambled[4];
    std::snprintf(scrambled, sizeof scrambled, "%02X",
                  static_cast<std::uint8_t>(secret[i] + ScrambleKeySend[32 + i]));
    for (const auto& l : lines) {
      if (l.rfind("TX", 0) == 0 && l.find("**") != std::string::npos) {
        EXPECT_THAT(l, Not(HasSubstr(std::string(" ") + scrambled + " **")));
      }
    }
  }
  EXPECT_THAT(all, Not(HasSubstr("secret4")));

  // The writer's echo carries the secret field under the echo key: masked too, and only it.
  std::size_t maskedEchoCells = 0;
  std::size_t echoCells = 0;
  for (const auto& l : lines) {
    if (l.rfind("RX", 0) != 0) continue;
    for (std::size_t at = l.find(' '); at != std::string::npos; at = l.find(' ', at + 1)) {
      if (echoCells < CommandBlock::kSize) {
        ++echoCells;
        maskedEchoCells += l.compare(at + 1, 2, "**") == 0;
      }
    }
  }
  EXPECT_EQ(echoCells, CommandBlock::kSize);
  EXPECT_EQ(maskedEchoCells, 8u);
}

}  // namespace
}  // namespace kvl::test
