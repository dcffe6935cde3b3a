// The ID code settings' validation and the ID code write (39), on a scripted writer.
#include <gtest/gtest.h>

#include "config/id_code.h"
#include "config/id_code_texts.h"
#include "link/link_texts.h"
#include "station/control_ids.h"
#include "support/scripted_station.h"

namespace kvl::test {
namespace {

// Each test starts with ID writing enabled and the valid fields FC00, 500 and 3.
class IdCodeTest : public ::testing::Test, public ScriptedStation {
 protected:
  IdCodeTest() {
    controls.SetChecked(id::kIdEnable, true);
    Fields("FC00", "500", "3");
  }
  void Fields(const std::string& rom, const std::string& start, const std::string& step) {
    controls.SetText(id::kIdRomAddress, rom);
    controls.SetText(id::kIdStart, start);
    controls.SetText(id::kIdStep, step);
  }
};

// The cases show the rules. The ROM address is read as up to five hex characters and must not
// exceed FFFC. The start value is decimal up to 16777215. The step is read from its first two
// characters and must not be zero. Empty ROM and start fields read as 0, and only the first
// failing field is reported.
TEST_F(IdCodeTest, ValidationReadsTheFirstCharactersAndChecksInOrder) {
  struct Case {
    const char* rom;
    const char* start;
    const char* step;
    const char* message;  // null: valid
    std::uint32_t romValue = 0, startValue = 0, stepValue = 0;
  };
  const Case cases[] = {
      {"FFFC", "0", "1", nullptr, 0xFFFC, 0, 1},
      {"fc00", "16777215", "99", nullptr, 0xFC00, 16777215, 99},
      {"FC00", "1", "123", nullptr, 0xFC00, 1, 12},
      {"FC00", "1", "100", nullptr, 0xFC00, 1, 10},
      {"", "", "5", nullptr, 0, 0, 5},
      {"0FC00F", "1", "1", nullptr, 0xFC00, 1, 1},  // a sixth character is not read
      {"FFFD", "1", "1", text::kIdRomAddressInvalid},
      {"G1", "1", "0", text::kIdRomAddressInvalid},  // the first failure only
      {"FC00", "16777216", "0", text::kIdStartValueInvalid},
      {"FC00", "12a", "1", text::kIdStartValueInvalid},
      {"FC00", "1", "0", text::kIdStepInvalid},
      {"FC00", "1", "", text::kIdStepInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rom) + "/" + c.start + "/" + c.step);
    // Seeding 7, 8 and 9 shows which settings validation writes; a failing case must leave the
    // start value at 8, even when only the step fails.
    station.IdRomAddress = 7;
    station.IdStartValue = 8;
    station.IdStep = 9;
    op.boxes.clear();
    Fields(c.rom, c.start, c.step);

    const bool valid = ValidateIdSettings(ctx);

    EXPECT_EQ(valid, c.message == nullptr);
    EXPECT_EQ(station.LinkFailed, c.message != nullptr);
    // With the box checked, the enable bit is set whether the fields pass or not.
    EXPECT_NE(station.Block.Flags() & flag_bit::kIdCodeEnabled, 0);
    if (c.message == nullptr) {
      EXPECT_TRUE(op.boxes.empty());
      EXPECT_EQ(station.IdRomAddress, c.romValue);
      EXPECT_EQ(station.IdStartValue, c.startValue);
      EXPECT_EQ(station.IdStep, c.stepValue);
    } else {
      ASSERT_EQ(op.boxes.size(), 1u);
      EXPECT_EQ(op.boxes[0].text, c.message);
      EXPECT_EQ(op.boxes[0].caption, text::kIdInputInvalidCaption);
      EXPECT_EQ(op.boxes[0].icon, Icon::kError);
      EXPECT_EQ(station.IdStartValue, 8u) << "an invalid entry never becomes a setting";
    }
  }
}

// A clear box returns true without reading the fields, clears only the enable bit and leaves
// LinkFailed untouched.
TEST_F(IdCodeTest, ABoxLeftClearValidatesNothing) {
  controls.SetChecked(id::kIdEnable, false);
  station.Block.SetFlags(0xFF);
  station.LinkFailed = true;
  Fields("ZZZ", "x", "0");
  EXPECT_TRUE(ValidateIdSettings(ctx));
  EXPECT_EQ(station.Block.Flags(), 0xFF & ~flag_bit::kIdCodeEnabled);
  EXPECT_TRUE(station.LinkFailed) << "left as it was";
  EXPECT_TRUE(op.boxes.empty());
}

// Each reply string follows the link-up OK; two OKs mean written, and EV gives the voltage fault
// status.
TEST_F(IdCodeTest, WriteSendsTheSettingsAndReportsTheVerdict) {
  struct Case {
    const char* replies;  // after the link-up's "OK"
    const char* status;
    bool failed;
  };
  const Case cases[] = {
      {"OKOK", text::kIdCodeWritten, false},
      {"OKNO", text::kIdCodeWriteFailed, true},
      {"NO", text::kIdCodeWriteFailed, true},
      {"EV", text::kVoltageFaultStatus, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies);
    peer.AlwaysAnswer(ToBytes(std::string("OK") + c.replies));
    // Cleared so the count checks only this call's block.
    peer.blocks.clear();
    WriteIdCode(ctx);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.LinkFailed, c.failed);
    // Exactly one block, whose fields are decoded back through CommandBlock and must match the
    // fixture's entries.
    ASSERT_EQ(peer.blocks.size(), 1u);
    CommandBlock sent;
    sent.Bytes() = peer.blocks[0];
    EXPECT_EQ(sent.Operation(), kWriteIdCodeCode);
    EXPECT_EQ(sent.IdRomAddress(), 0xFC00u);
    EXPECT_EQ(sent.IdStart(), 500u);
    EXPECT_EQ(sent.IdStep(), 3);
  }
}

// Step 0 fails validation, so no block is sent at all.
TEST_F(IdCodeTest, InvalidSettingsSendNothing) {
  Fields("FC00", "500", "0");
  WriteIdCode(ctx);
  EXPECT_TRUE(peer.blocks.empty());
  EXPECT_TRUE(station.LinkFailed);
}

}  // namespace
}  // namespace kvl::test
