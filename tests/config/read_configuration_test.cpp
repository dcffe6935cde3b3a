/*
 * Drives ReadConfiguration against a scripted port whose BlockPeer replays one queued answer built
 * by ConfigurationAnswer. The station, link and context are wired by hand as fixture members, and
 * the SelectChipType hook records the chip it is given. The tests check what the read copies into
 * station.Block and what it puts into the ID and counter controls. They also check how
 * out-of-range ID and counter values are replaced in the controls while the block keeps the
 * writer's bytes, and how a short or refused answer ends the read.
 */
#include "config/read_configuration.h"

#include <gtest/gtest.h>

#include "station/control_ids.h"
#include "support/block_peer.h"
#include "support/fake_controls.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

using test::Bytes;
using test::Cat;
using test::Raw;
using test::ToBytes;

// The acknowledgement that opens the answer and follows each record.
const Bytes kOk = ToBytes("OK");

// The writer's answer to operation 37, record by record.
Bytes ConfigurationAnswer(const Bytes& programming, const Bytes& flags, const Bytes& idCode,
                          const Bytes& counter) {
  // Two OKs open the answer, then each of the four records is followed by an OK; the tests use
  // records of 3, 1, 7 and 6 bytes.
  return Cat({kOk, kOk, programming, kOk, flags, kOk, idCode, kOk, counter, kOk});
}

class ReadConfigurationTest : public ::testing::Test {
 protected:
  ReadConfigurationTest() {
    // The raw pointer is taken before the port moves into the station, which owns it from then on;
    // the peer feeds answers through that pointer.
    auto port = std::make_unique<test::ScriptedPort>(clock);
    scripted = port.get();
    station.Port = std::move(port);
    peer = std::make_unique<test::BlockPeer>(*scripted);
    ctx.hooks.SelectChipType = [this](int chip) { selectedChip = chip; };
  }

  VirtualClock clock;
  Station station;
  test::RecordingOperator op;
  test::FakeControls controls;
  Link link{station, op, clock};
  Context ctx{station, link, controls, op, {}};
  test::ScriptedPort* scripted = nullptr;
  std::unique_ptr<test::BlockPeer> peer;
  // 0 means SelectChipType was never called.
  int selectedChip = 0;
};

TEST_F(ReadConfigurationTest, CopiesTheRecordsAndShowsThem) {
  // The ID record 00 12 34, 01 02 03, 05 gives ROM 0x1234, start 0x010203 and step 5. The counter
  // record 00 00 2A, 00 27 10 gives 42 and maximum 10000, and flags 0x1B leave the ID box checked.
  peer->answers.push_back(ConfigurationAnswer(Raw({0x00, 0x82, 0x2C}), Raw({0x1B}),
                                              Raw({0x00, 0x12, 0x34, 0x01, 0x02, 0x03, 0x05}),
                                              Raw({0x00, 0x00, 0x2A, 0x00, 0x27, 0x10})));
  // Filled with 0x55 so the zero checks below show the block is cleared before the records are
  // copied in.
  station.Block.Fill(0x55);
  ASSERT_TRUE(ReadConfiguration(ctx));

  EXPECT_EQ(peer->blocks.at(0)[CommandBlock::kOperationAt], 37);
  const CommandBlock& b = station.Block;
  EXPECT_EQ(b.ChipType(), kChipMtp);
  EXPECT_EQ(b.Voltages(), 0x82);
  EXPECT_EQ(b.Options(), 0x2C);
  EXPECT_EQ(b.Flags(), 0x1B);
  EXPECT_EQ(b.IdRomAddress(), 0x1234u);
  EXPECT_EQ(b.IdStart(), 0x010203u);
  EXPECT_EQ(b.IdStep(), 5);
  EXPECT_EQ(b.Counter(), 42u);
  EXPECT_EQ(b.CounterMaximum(), 10000u);
  for (std::size_t i : {0u, 1u, 5u, 7u, 24u, 30u, 39u}) EXPECT_EQ(b[i], 0) << "byte " << i;
  EXPECT_EQ(selectedChip, id::kChipMtp);

  // The ROM address shows as five hex digits with leading zeros.
  EXPECT_EQ(controls.Text(id::kIdRomAddress), "01234");
  EXPECT_EQ(controls.Text(id::kIdStart), std::to_string(0x010203));
  EXPECT_EQ(controls.Text(id::kIdStep), "5");
  EXPECT_TRUE(controls.Checked(id::kIdEnable));
  EXPECT_TRUE(controls.Enabled(id::kIdStep));
  EXPECT_EQ(controls.Text(id::kSuccessCount), "42");
  EXPECT_EQ(controls.Text(id::kFailureCount), "0");
  EXPECT_EQ(station.CounterMaximum, 10000u);
  EXPECT_FALSE(station.LinkFailed);
}

struct RangeCase {
  const char* name;
  Bytes idCode;
  Bytes counter;
  const char* rom;
  const char* start;
  const char* step;
  const char* success;
  std::uint32_t maximum;
  // Gives each case its name in failure messages.
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class ReadConfigurationRanges : public ReadConfigurationTest,
                                public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ReadConfigurationRanges, ReplacesOutOfRangeValues) {
  const RangeCase& c = GetParam();
  // Flags 0, so the ID box ends unchecked and its fields disabled.
  peer->answers.push_back(ConfigurationAnswer(Raw({0, 1, 0}), Raw({0x00}), c.idCode, c.counter));
  ASSERT_TRUE(ReadConfiguration(ctx));
  EXPECT_EQ(controls.Text(id::kIdRomAddress), c.rom);
  EXPECT_EQ(controls.Text(id::kIdStart), c.start);
  EXPECT_EQ(controls.Text(id::kIdStep), c.step);
  EXPECT_EQ(controls.Text(id::kSuccessCount), c.success);
  EXPECT_EQ(station.CounterMaximum, c.maximum);
  EXPECT_FALSE(controls.Checked(id::kIdEnable));
  EXPECT_FALSE(controls.Enabled(id::kIdRomAddress));
  // The block keeps the bytes as the writer sent them.
  EXPECT_EQ(station.Block[CommandBlock::kIdStepAt], c.idCode[6]);
}

// A ROM of FFFE or a step of 100 replaces all three ID fields with 000F0, 0 and 1. A counter or
// maximum of 100000 (0x0186A0) replaces both with 0 and 10000, while 99999 (0x01869F) is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadConfigurationRanges,
    ::testing::Values(
        RangeCase{"StepZeroAccepted", Raw({0, 0, 0xF0, 0, 0, 7, 0}), Raw({0, 0, 3, 0, 0, 9}),
                  "000F0", "7", "0", "3", 9},
        RangeCase{"RomFFFDAccepted", Raw({0, 0xFF, 0xFD, 0, 0, 7, 99}), Raw({0, 0, 0, 0, 0, 0}),
                  "0FFFD", "7", "99", "0", 0},
        RangeCase{"RomFFFEReplaced", Raw({0, 0xFF, 0xFE, 0, 0, 7, 2}), Raw({0, 0, 0, 0, 0, 0}),
                  "000F0", "0", "1", "0", 0},
        RangeCase{"Step100Replaced", Raw({0, 0, 0x10, 0, 0, 7, 100}), Raw({0, 0, 0, 0, 0, 0}),
                  "000F0", "0", "1", "0", 0},
        RangeCase{"Counter100000Replaced", Raw({0, 0, 0x10, 0, 0, 7, 1}),
                  Raw({0x01, 0x86, 0xA0, 0, 0, 50}), "00010", "7", "1", "0", 10000},
        RangeCase{"Maximum100000Replaced", Raw({0, 0, 0x10, 0, 0, 7, 1}),
                  Raw({0, 0, 5, 0x01, 0x86, 0xA0}), "00010", "7", "1", "0", 10000},
        RangeCase{"Counter99999Accepted", Raw({0, 0, 0x10, 0, 0, 7, 1}),
                  Raw({0x01, 0x86, 0x9F, 0x01, 0x86, 0x9F}), "00010", "7", "1", "99999",
                  99999}),
    [](const ::testing::TestParamInfo<RangeCase>& p) { return std::string(p.param.name); });

TEST_F(ReadConfigurationTest, ReadStoppingAfterTheFlagsLeavesTheFieldsAsTheyWere) {
  // The answer ends after the flags record, before the ID code and counter.
  peer->answers.push_back(Cat({kOk, kOk, Raw({0, 0x82, 0x2C}), kOk, Raw({0x10})}));
  controls.SetText(id::kIdRomAddress, "000F0");
  controls.SetText(id::kSuccessCount, "17");
  station.Block.Fill(0x55);
  station.LinkFailed = false;

  EXPECT_FALSE(ReadConfiguration(ctx));
  EXPECT_EQ(controls.Text(id::kIdRomAddress), "000F0");
  EXPECT_EQ(controls.Text(id::kSuccessCount), "17");
  EXPECT_FALSE(controls.Checked(id::kIdEnable));
  // Cleared, then refilled up to the flags record.
  EXPECT_EQ(station.Block.Voltages(), 0x82);
  EXPECT_EQ(station.Block.Flags(), 0x10);
  EXPECT_EQ(station.Block[CommandBlock::kIdRomAddressAt], 0);
  EXPECT_EQ(station.Block[0], 0);
}

// NO where the second OK belongs: the read returns false with no status, box, failed link or chip
// selection.
TEST_F(ReadConfigurationTest, AFirstReplyOtherThanOkEndsTheReadSilently) {
  peer->answers.push_back(Cat({kOk, ToBytes("NO")}));
  const std::size_t before = op.statuses.size();
  EXPECT_FALSE(ReadConfiguration(ctx));
  EXPECT_EQ(op.statuses.size(), before);
  EXPECT_TRUE(op.boxes.empty());
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(selectedChip, 0);
}

}  // namespace
}  // namespace kvl
