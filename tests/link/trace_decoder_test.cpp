// The trace decoder on hand-made call sequences: replies cut short or ended by the next
// read, the reset announcement, an echo that stops halfway, a device that goes away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/scramble.h"
#include "link/trace_decoder.h"

namespace kvl::test {
namespace {

// One call on the port: a clear, a purge, a write of bytes, or a read of `requested`
// delivering bytes.
struct Call {
  // Kind picks which decoder method Decode calls; deviceError is passed to Wrote and Read.
  enum Kind { kClear, kPurge, kWrite, kRead } kind;
  std::string bytes;
  std::size_t requested = 0;
  bool deviceError = false;
};

// Replays the calls in order and collects every emitted line. The final Flush reports whatever
// reply is still open.
std::vector<std::string> Decode(const std::vector<Call>& calls) {
  std::vector<std::string> lines;
  TraceDecoder decoder([&](const std::string& l) { lines.push_back(l); });
  for (const Call& c : calls) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    switch (c.kind) {
      case Call::kClear: decoder.Cleared(); break;
      case Call::kPurge: decoder.Purged(); break;
      case Call::kWrite: decoder.Wrote(data, c.bytes.size(), c.deviceError); break;
      case Call::kRead: decoder.Read(c.requested, data, c.bytes.size(), c.deviceError); break;
    }
  }
  decoder.Flush();
  return lines;
}

Call Clear() { return {Call::kClear, ""}; }
Call ReadOf(std::size_t requested, std::string bytes, bool error = false) {
  return {Call::kRead, std::move(bytes), requested, error};
}

// One named call sequence and the exact lines it must decode to; the name also becomes the test's
// parameter name.
struct Case {
  const char* name;
  std::vector<Call> calls;
  std::vector<std::string> lines;
};

class TraceDecoderTest : public ::testing::TestWithParam<Case> {};

TEST_P(TraceDecoderTest, NamesWhatCrossedThePort) {
  EXPECT_EQ(Decode(GetParam().calls), GetParam().lines);
}

// A command block (operation 1) as it goes out, written in one call.
std::string WireBlock1() {
  std::string wire;
  for (std::size_t i = 0; i < 40; ++i) {
    const std::uint8_t plain = i == 5 ? 1 : 0;
    wire += static_cast<char>(plain + static_cast<std::uint8_t>(ScrambleKeySend[i]));
  }
  return wire;
}

// A Clear closes the open reply: a lone 08 ends as one data byte, while "O" then "K" with no Clear
// between join into an OK reply. A lone "O" followed by an empty read is an incomplete reply, 1 of
// 2 bytes. Empty reads leave no line, but a device error does. In the echo case, the last eight
// transmitted bytes print as "**" and the secret as asterisks. A 20-byte answer to a 40-byte echo
// is reported once.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceDecoderTest,
    ::testing::Values(
        Case{"OneByteReplyEndsWhereTheNextReadBegins",
             {Clear(), ReadOf(1, "\x08"), Clear(), ReadOf(1, "O"), ReadOf(1, "K")},
             {"RX 08", "RX data 1 bytes: 08", "RX 4F", "RX 4B", "RX reply OK"}},
        Case{"ALoneLetterIsAnIncompleteReply",
             {Clear(), ReadOf(1, "O"), ReadOf(1, "")},
             {"RX 4F", "RX data 1 bytes: 4F (1 of 2 bytes)"}},
        Case{"AttemptsThatFindNothingLeaveNoLine",
             {Clear(), ReadOf(1, ""), Clear(), ReadOf(1, ""), Clear(), ReadOf(1, "", true)},
             {"RX (device error)"}},
        Case{"ResetAnnouncementIsMarked",
             {Clear(), ReadOf(1, "K"), ReadOf(10, "VL20ARESET")},
             {"RX 4B", "RX 56 4C 32 30 41 52 45 53 45 54", "RX reset announcement KVL20ARESET"}},
        Case{"EchoThatStopsHalfwayIsReportedOnce",
             {{Call::kPurge, ""},
              {Call::kWrite, WireBlock1()},
              Clear(),
              ReadOf(40, std::string(20, 'a')),
              Clear(),
              ReadOf(20, "")},
             {"TX 51 50 57 4F 45 4A 52 55 54 59 41 4C 53 4B 44 35 30 33 38 31 37 32 39 34 36 31 30 "
              "32 38 33 37 5A ** ** ** ** ** ** ** **",
              "TX block op=1 name=link-test chip=0 format=0 volt=00 options=00 flags=00 counter=0 "
              "max=0 idrom=000000 idstart=0 idstep=0 start=00000 end=00000 value=0000 "
              "secret=******** (no signature)",
              "RX 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61",
              "RX echo incomplete (20 of 40 bytes)"}}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kvl::test
