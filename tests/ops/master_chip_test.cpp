// Making the master chip (24) against the virtual writer: refusal in debug mode, the
// confirmation and its marks, the codes in order, the configuration block, the failures and
// the end state.
#include "ops/master_chip.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/option_refresh.h"
#include "code/hex_text.h"
#include "config/id_code_texts.h"
#include "config/master_chip_fields.h"
#include "ops/master_chip_texts.h"
#include "ops/ops_sim_fixture.h"

namespace kvl {
namespace {

using test::Bytes;

// Each test starts from a station that is ready to make the master chip. The same 0x1000-byte
// pattern sits in the PC buffer and in the writer's memory over 0000–0FFF. The option and ID-code
// boxes are set, the code counts as downloaded, and the queues hold one password answer and a yes
// for the master-chip dialog.
class MasterChipTest : public test::OpsSimTest {
 protected:
  MasterChipTest() {
    // Rebuilds the station's command block from the controls. The configuration-block test checks
    // that the boxes set below are the values the sent block carries.
    ctx.hooks.RefreshCommandBlock = [this] { RefreshCommandBlock(station, controls); };
    // With a 0x1000-byte image at 0, this sets the station range to 0..0xFFF. The two address
    // boxes below repeat that range as text.
    PutCodeEverywhere(code, 0);
    controls.SetText(id::kStartAddress, "0000");
    controls.SetText(id::kEndAddress, "0FFF");
    for (int on : {id::kChipMtp, id::kVdd50, id::kVpp12, id::kAutoVerify, id::kAutoReadProtect,
                   id::kBuzzer, id::kIdEnable}) {
      controls.SetChecked(on, true);
    }
    // The ROM address is hex text, read back as 0xFC00. The start "100" comes back as 100, so it
    // is not read as hex.
    controls.SetText(id::kIdRomAddress, "0FC00");
    controls.SetText(id::kIdStart, "100");
    controls.SetText(id::kIdStep, "2");
    // CodeDownloaded starts true so that the tests can see whether a successful run clears it and
    // whether a failed run leaves it alone.
    station.CodeDownloaded = true;
    station.MemoryRewritten = false;
    op.passwordAnswers.push_back("");
    op.masterChipAnswers.push_back(true);
  }

  WriterState After() { return writer.State(); }

  // Seed 24 gives a fixed image. Its 16-bit byte sum is what both the checksum box and the block's
  // Value16 must show.
  const Bytes code = test::Pattern(0x1000, 24);
};

// The failure cases further down tie 38 to the configuration, 23 to the memory and 21 and 25 to
// the chip. On success, a further code 20 is sent and the writer's memory is cleared.
TEST_F(MasterChipTest, MakesAndVerifiesTheMasterChipThenClearsTheMemory) {
  Run(kMakeMasterChipCode);
  EXPECT_EQ(op.LastStatus(), text::kMasterChipDone);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(Codes(), (std::vector<int>{29, 38, 23, 21, 25, 20}));
  EXPECT_FALSE(station.CodeDownloaded);
  EXPECT_FALSE(station.MemoryRewritten);
  // The sum is shown as four hex digits, so it stays within 16 bits.
  EXPECT_EQ(controls.Text(id::kChecksum), FormatHex(test::Sum16(code), 4));

  const WriterState state = After();
  EXPECT_TRUE(std::equal(code.begin(), code.end(), state.master.cells.begin()));
  // The cell just past the image stays 0xFF, so the master chip takes exactly the range and
  // nothing more.
  EXPECT_EQ(state.master.cells[code.size()], 0xFF);
  for (std::size_t a = 0; a < code.size(); ++a) ASSERT_EQ(state.memory[a], 0xFF) << a;

  // Only presence in the status list is checked, not the order of the texts.
  for (const char* shown :
       {text::kWritingMasterConfig, text::kMasterConfigWritten, text::kMakingMasterChip,
        text::kVerifyingMasterChip, text::kClearingMemory, text::kMemoryCleared}) {
    EXPECT_NE(std::find(op.statuses.begin(), op.statuses.end(), shown), op.statuses.end())
        << shown;
  }
}

TEST_F(MasterChipTest, ConfigurationBlockIsBuiltOnSpaces) {
  Run(kMakeMasterChipCode);
  ASSERT_EQ(op.LastStatus(), text::kMasterChipDone);
  const WriterState state = After();
  ASSERT_TRUE(state.masterRecord.written);
  CommandBlock sent;
  // The raw recorded bytes are loaded into a CommandBlock so that its accessors can decode the
  // fields.
  sent.Bytes() = state.masterRecord.block;
  EXPECT_TRUE(sent.HasSignature());
  EXPECT_EQ(sent.Operation(), kWriteMasterConfigCode);
  EXPECT_EQ(sent.ChipType(), kChipMtp);
  EXPECT_EQ(sent.Voltages(), kVdd50);
  // Of the checked boxes, only verify and read-protect land in Options. VDD 5.0 goes to Voltages,
  // and the buzzer and ID boxes go to Flags.
  EXPECT_EQ(sent.Options(), option_bit::kVerify | option_bit::kReadProtect);
  // Buzzer and ID code writing, and the space's bit 5; no counter maximum.
  EXPECT_EQ(sent.Flags(), 0x20 | flag_bit::kBuzzerOn | flag_bit::kIdCodeEnabled);
  // With counter maximum off, every byte from the counter field up to the ID ROM address is a
  // space.
  for (std::size_t i = CommandBlock::kCounterAt; i < CommandBlock::kIdRomAddressAt; ++i) {
    EXPECT_EQ(sent[i], ' ') << "byte " << i;
  }
  EXPECT_EQ(sent.IdRomAddress(), 0xFC00u);
  EXPECT_EQ(sent.IdStart(), 100u);
  EXPECT_EQ(sent.IdStep(), 2);
  EXPECT_EQ(sent.Start(), 0u);
  EXPECT_EQ(sent.End(), 0xFFFu);
  EXPECT_EQ(sent.Value16(), test::Sum16(code));
}

// Counter carries the station's SuccessCount (12), not a separate start value. The dialog shows
// both numbers as decimal text.
TEST_F(MasterChipTest, CounterMaximumGoesWithTheSuccessCount) {
  station.CounterMaximumEnabled = true;
  station.CounterMaximum = 900;
  station.SuccessCount = 12;
  Run(kMakeMasterChipCode);
  ASSERT_EQ(op.LastStatus(), text::kMasterChipDone);
  CommandBlock sent;
  sent.Bytes() = After().masterRecord.block;
  EXPECT_NE(sent.Flags() & flag_bit::kCounterMaximumEnabled, 0);
  EXPECT_EQ(sent.Counter(), 12u);
  EXPECT_EQ(sent.CounterMaximum(), 900u);
  ASSERT_EQ(op.masterChipDialogs.size(), 1u);
  EXPECT_EQ(op.masterChipDialogs[0].counterStart, "12");
  EXPECT_EQ(op.masterChipDialogs[0].counterMaximum, "900");
}

TEST_F(MasterChipTest, DialogMarksForPausedCountingAndDisabledIdCode) {
  controls.SetChecked(id::kIdEnable, false);
  station.Block.SetFlags(flag_bit::kCountingPaused);
  station.CounterMaximumEnabled = true;
  // Answering no ends the run after the dialog, so only the marks the dialog was built with are
  // checked.
  op.masterChipAnswers.assign({false});
  Run(kMakeMasterChipCode);
  ASSERT_EQ(op.masterChipDialogs.size(), 1u);
  // A field that MasterChipFields does not produce reads as an empty string here, so it fails the
  // comparison instead of passing unnoticed.
  std::map<int, std::string> marks;
  for (const MasterChipField& f : MasterChipFields(op.masterChipDialogs[0])) marks[f.id] = f.value;
  EXPECT_EQ(marks[1014], "停止计数");
  for (int field : {1006, 1015, 1007, 1013, 1004, 1005, 1028}) EXPECT_EQ(marks[field], "×") << field;
  EXPECT_EQ(marks[1022], "√");
  EXPECT_EQ(marks[1017], "开启");
}

TEST_F(MasterChipTest, NothingIsSentInDebugModeOrWithoutConfirmation) {
  struct Case {
    const char* name;
    bool debug;
    bool confirmed;
    std::vector<int> codes;
  } cases[] = {
      {"debug mode", true, true, {}},
      {"cancelled", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by both cases, so codes, statuses, boxes and dialogs from the previous
    // case are cleared first.
    ClearCodes();
    op.statuses.clear();
    op.boxes.clear();
    op.masterChipDialogs.clear();
    DebugMode(c.debug);
    // In debug mode the answer is yes, but the refusal comes before any dialog.
    op.masterChipAnswers.assign({c.confirmed});
    Run(kMakeMasterChipCode);
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_FALSE(station.LinkFailed);
    // No code was sent, so the downloaded state and the link state stay as they were.
    EXPECT_TRUE(station.CodeDownloaded);
    if (c.debug) {
      EXPECT_TRUE(op.masterChipDialogs.empty());
      ASSERT_EQ(op.boxes.size(), 1u);
      EXPECT_EQ(op.boxes[0].text, text::kMasterChipDebugRefused);
      EXPECT_EQ(op.boxes[0].caption, "提示");
      EXPECT_EQ(op.statuses, (std::vector<std::string>{text::kOperationStopped}));
    } else {
      EXPECT_EQ(op.masterChipDialogs.size(), 1u);
      EXPECT_TRUE(op.statuses.empty());
    }
  }
}

TEST_F(MasterChipTest, InvalidIdCodeStopsBeforeTheDialog) {
  // Step 0 is rejected before any dialog. Nothing is sent, yet LinkFailed is set and the box names
  // the step.
  controls.SetText(id::kIdStep, "0");
  Run(kMakeMasterChipCode);
  EXPECT_TRUE(op.masterChipDialogs.empty());
  EXPECT_TRUE(Codes().empty());
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.boxes.at(0).text, text::kIdStepInvalid);
}

TEST_F(MasterChipTest, FailuresStopWithTheirTexts) {
  struct Case {
    const char* name;
    int code;
    Fault fault;
    const char* status;
    std::vector<int> codes;
  } cases[] = {
      {"configuration refused", 38, Fault::kRefuse, text::kMasterConfigFailed, {29, 38}},
      {"memory not prepared", 23, Fault::kRefuse, text::kMasterMemoryFailed, {29, 38, 23}},
      {"programming failed", 21, Fault::kRefuse, text::kMasterChipFailed, {29, 38, 23, 21}},
      {"verify failed", 25, Fault::kRefuse, text::kMasterChipFailed, {29, 38, 23, 21, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCodes();
    // Each run consumes the queued answers, so they are queued again for every case.
    station.CodeDownloaded = true;
    op.passwordAnswers.assign({""});
    op.masterChipAnswers.assign({true});
    // A fault is spent on first use, and armed just before the link-up for that code. Each codes
    // list therefore ends at the refused code, and no later step is sent.
    faultPort->faults = {{c.code, c.fault}};
    Run(kMakeMasterChipCode);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_TRUE(station.LinkFailed);
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_TRUE(station.CodeDownloaded) << "the memory was not cleared";
  }
}

}  // namespace
}  // namespace kvl
