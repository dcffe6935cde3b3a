// SimPort's reads wait in virtual time exactly as the Win32 time-outs allow.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace kvl::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// One row per read: the time-outs set, the bytes asked for, and the count and virtual time the
// read must take when nothing is queued.
struct ReadCase {
  const char* name;
  CommTimeouts timeouts;
  std::size_t request;
  std::size_t expectedCount;
  microseconds expectedWait;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

// The SimFixture default is the instant profile, where the writer queues nothing until a command
// arrives, so each read waits its full budget.
class SimPortReadTest : public ::testing::TestWithParam<ReadCase>, public SimFixture {};

TEST_P(SimPortReadTest, NothingQueuedWaitsTheWholeBudget) {
  const ReadCase& c = GetParam();
  station.Port->SetTimeouts(c.timeouts);
  std::array<std::uint8_t, 64> buffer{};
  // The clock is virtual, so elapsed time is compared exactly rather than within a tolerance.
  const auto before = clock.Now();
  EXPECT_EQ(station.Port->Read(buffer.data(), c.request).count, c.expectedCount);
  EXPECT_EQ(clock.Now() - before, c.expectedWait);
}

// Each expected wait is what that time-out set allows for the request size; the value-initialised
// CommTimeouts gives a zero budget and returns at once.
INSTANTIATE_TEST_SUITE_P(
    Budgets, SimPortReadTest,
    ::testing::Values(ReadCase{"LinkSetupOneByte", timeouts::kLinkSetup, 1, 0, milliseconds(10)},
                      ReadCase{"LinkedOneByte", timeouts::kLinked, 1, 0, milliseconds(18)},
                      ReadCase{"BulkEchoOf40", timeouts::kBulkRead, 40, 0, milliseconds(2009)},
                      ReadCase{"ZeroBudgetReturnsAtOnce", CommTimeouts{}, 8, 0, milliseconds(0)}),
    [](const auto& param) { return std::string(param.param.name); });

// The realistic profile paces bytes at the line rate and adds working time, so arrival times can
// be checked against the clock.
class RealisticPortTest : public ::testing::Test, public SimFixture {
 protected:
  RealisticPortTest() : SimFixture(TimingProfile::kRealistic) {}
};

TEST_F(RealisticPortTest, IntervalTimeOutEndsAReadBetweenTwoReplies) {
  // Command 31 answers "OK", works 100 ms, then answers "OK" again.
  ASSERT_TRUE(LinkUpWith(31));
  station.Port->SetTimeouts(timeouts::kBulkRead);
  // One character time: 11 bits at 38400 baud is about 286.5 µs, taken as 286.
  const microseconds byteTime(286);
  std::array<std::uint8_t, 4> buffer{};
  // NextOutputAt gives the due time of the next queued byte, here the first 'O'.
  const auto firstO = writer.NextOutputAt();
  ASSERT_TRUE(firstO.has_value());
  // Asks for 4 bytes but gets 2, because the second "OK" is 100 ms away, beyond the interval
  // time-out.
  EXPECT_EQ(station.Port->Read(buffer.data(), 4).count, 2u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "OK");
  // The read gave up exactly one interval time-out after the 'K'.
  EXPECT_EQ(clock.Now(), *firstO + byteTime + milliseconds(9));
  const auto secondO = writer.NextOutputAt();
  ASSERT_TRUE(secondO.has_value());
  // The 'K' lands one byte time after the first 'O', the 100 ms of work follows, and the second
  // 'O' needs one more byte time to arrive.
  EXPECT_EQ(*secondO, *firstO + byteTime + milliseconds(100) + byteTime);
  EXPECT_EQ(station.Port->Read(buffer.data(), 4).count, 2u);
  EXPECT_EQ(clock.Now(), *secondO + byteTime + milliseconds(9));
}

TEST_F(RealisticPortTest, OutputIsPacedAtTheLineRate) {
  ASSERT_TRUE(LinkUpWith(42));
  std::vector<microseconds> arrivals;
  // Drains the reply one byte at a time until nothing more is queued, noting when each byte was
  // due.
  while (auto at = writer.NextOutputAt()) {
    arrivals.push_back(*at);
    std::uint8_t byte = 0;
    ASSERT_EQ(station.Port->Read(&byte, 1).count, 1u);
  }
  // Command 42 answers with exactly 8 bytes, the count Download reads as the product code.
  ASSERT_EQ(arrivals.size(), 8u);
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    EXPECT_EQ(arrivals[i] - arrivals[i - 1], microseconds(286)) << i;  // 11 bits at 38400 baud
  }
}

TEST_F(RealisticPortTest, DsrFollowsTheBusyFault) {
  EXPECT_FALSE(station.Port->DsrOn());
  // The busy fault raises DSR at once; after 2 virtual seconds it has dropped again.
  writer.InjectFault(Fault::kDsrBusy);
  EXPECT_TRUE(station.Port->DsrOn());
  clock.Sleep(std::chrono::seconds(2));
  EXPECT_FALSE(station.Port->DsrOn());
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test {
namespace {

// The realistic working times stay inside the attempts the PC gives each reply.
struct WorkCase {
  const char* name;
  std::uint8_t code;
  // Each pair is the byte count and the attempts passed to Token for that reply.
  std::vector<std::pair<std::size_t, int>> replies;  // length and attempts of each "OK"
  // Milliseconds paused before every reply after the first.
  int pauseBetweenMs;
  friend void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }
};

class WorkingTimeTest : public ::testing::TestWithParam<WorkCase>, public SimFixture {
 protected:
  WorkingTimeTest() : SimFixture(TimingProfile::kRealistic) {}
};

TEST_P(WorkingTimeTest, EveryReplyComesWithinItsAttempts) {
  const WorkCase& c = GetParam();
  ASSERT_TRUE(LinkUpWith(c.code));
  for (std::size_t i = 0; i < c.replies.size(); ++i) {
    if (i > 0) link.Pause(c.pauseBetweenMs);
    EXPECT_EQ(Token(c.replies[i].first, c.replies[i].second), "OK") << i;
  }
  // Nothing is left queued, so the writer sent exactly the listed replies.
  EXPECT_TRUE(writer.PendingOutput().empty());
}

// EepromInit expects seven "OK"s: the first within 500 attempts, the rest within 100 each, with
// 200 ms pauses between them.
INSTANTIATE_TEST_SUITE_P(
    Commands, WorkingTimeTest,
    ::testing::Values(
        WorkCase{"EepromInit", 30, {{2, 500}, {2, 100}, {2, 100}, {2, 100}, {2, 100}, {2, 100}, {2, 100}}, 200},
        WorkCase{"InitialiseStorage", 41, {{2, 600}}, 0},
        WorkCase{"InitialiseMemory", 20, {{5, 1500}}, 0},
        WorkCase{"Erase", 7, {{2, 100}}, 0},
        WorkCase{"IdSettings", 31, {{2, 100}, {2, 100}}, 0},
        WorkCase{"CounterSettings", 32, {{2, 50}, {2, 50}}, 0},
        WorkCase{"MasterConfiguration", 38, {{2, 100}}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kvl::test
