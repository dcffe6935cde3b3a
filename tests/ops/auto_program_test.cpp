// Auto-programming against the virtual writer: the steps the writer receives for each set of
// options and chip kind, which failures end the sequence and which are forgiven, the counts,
// the next ID code and the beeps.
#include <gtest/gtest.h>

#include <map>

#include "link/link_texts.h"
#include "link/reset_listener.h"
#include "ops/auto_program.h"
#include "ops/ops_sim_fixture.h"
#include "ops/ops_texts.h"
#include "ops/programming.h"

namespace kvl {
namespace {

using test::Bytes;

// Sets the six low bits of the options byte, so every option the sequence looks at is on.
constexpr std::uint8_t kAllSteps = 0x3F;
constexpr std::uint8_t kBuzzer = flag_bit::kBuzzerOn;
constexpr std::uint8_t kIdCode = flag_bit::kIdCodeEnabled;
constexpr std::uint8_t kPaused = flag_bit::kCountingPaused;

class AutoProgramTest : public test::OpsSimTest {
 protected:
  // Base state for every test here: the 0x200-byte pattern at address 0, counts of 10 and 3 (so
  // one success shows "11" and one failure "4"), and ID codes starting at 500 with step 3, written
  // at 0xFC00.
  AutoProgramTest() {
    PutCodeEverywhere(code, 0);
    station.SuccessCount = 10;
    station.FailureCount = 3;
    controls.SetText(id::kIdRomAddress, "0FC00");
    controls.SetText(id::kIdStart, "500");
    controls.SetText(id::kIdStep, "3");
  }

  // Programs the chip in the socket, of the given kind.
  void Program(ChipKind kind, bool debug, std::uint8_t options, std::uint8_t flags) {
    // Only kMtp maps to the MTP chip type; any other kind is sent as OTP.
    station.Block.SetChipType(kind == ChipKind::kMtp ? kChipMtp : kChipOtp);
    station.Block.SetOptions(options);
    station.Block.SetFlags(flags);
    // The ID-enable box is set to match the ID-code flag, so the block and the controls agree
    // before the sequence reads either.
    controls.SetChecked(id::kIdEnable, (flags & kIdCode) != 0);
    DebugMode(debug);
    // All settings above must be in the block before Run, because the sequence reads them while it
    // runs.
    Run(kAutoProgramCode);
  }

  // Keeps only the durations, so a run can be compared with kGood or kBad regardless of when each
  // beep started.
  std::vector<int> BeepLengths() const {
    std::vector<int> lengths;
    for (const auto& b : op.beeps) lengths.push_back(b.ms);
    return lengths;
  }

  // Seed 21 over 0x200 bytes; a completed run is checked by its last cell, 0x1FF.
  const Bytes code = test::Pattern(0x200, 21);
};

TEST_F(AutoProgramTest, StepsFollowTheOptionsAndTheChipKind) {
  struct Case {
    const char* name;
    ChipKind kind;
    bool debug;
    std::uint8_t options;
    std::uint8_t flags;
    std::map<int, Fault> faults;  // armed just before the step with that code
    std::vector<int> codes;
    std::string status;
    int successes;  // change of the success count
    int failures;   // change of the failure count
    std::vector<int> beeps;
  };
  // A success gives one 100 ms beep then one 500 ms beep; a counted or uncounted failure gives
  // five 100 ms beeps, and no buzzer flag gives none.
  const std::vector<int> kGood{100, 500};
  const std::vector<int> kBad{100, 100, 100, 100, 100};
  const std::string kReadProtectFailed = text::kReadProtectFailed;
  const Case cases[] = {
      {"MTP, every step", ChipKind::kMtp, false, kAllSteps, kBuzzer | kIdCode, {},
       {6, 7, 18, 9, 39, 10, 12, 11, 13}, text::kAutoProgramDone, 1, 0, kGood},
      {"OTP skips erase, SMART and hardware protection", ChipKind::kOtp, false, kAllSteps,
       kBuzzer | kIdCode, {}, {6, 18, 9, 39, 12, 11}, text::kAutoProgramDone, 1, 0, kGood},
      {"MTP, no options, no buzzer", ChipKind::kMtp, false, 0, 0, {}, {7, 18},
       text::kAutoProgramDone, 1, 0, {}},
      {"OTP, no options", ChipKind::kOtp, false, 0, kBuzzer, {}, {18}, text::kAutoProgramDone,
       1, 0, kGood},
      {"debug sequence streams, sums and sends 43", ChipKind::kMtp, true, kAllSteps,
       kBuzzer | kIdCode, {}, {6, 7, 42, 40, 4, 39, 43, 12, 11, 13}, text::kAutoProgramDone, 1,
       0, kGood},
      {"LDC failure forgiven", ChipKind::kMtp, false, kAllSteps, kBuzzer,
       {{12, Fault::kRefuse}}, {6, 7, 18, 9, 10, 12, 11, 13}, text::kAutoProgramDone, 1, 0,
       kGood},
      {"hardware protection failure forgiven", ChipKind::kMtp, false, kAllSteps, kBuzzer,
       {{13, Fault::kRefuse}}, {6, 7, 18, 9, 10, 12, 11, 13}, text::kAutoProgramDone, 1, 0,
       kGood},
      {"read protection failure counted", ChipKind::kMtp, false, kAllSteps, kBuzzer,
       {{11, Fault::kRefuse}}, {6, 7, 18, 9, 10, 12, 11}, kReadProtectFailed, 0, 1, kBad},
      {"paused counting: failure", ChipKind::kMtp, false, kAllSteps, kBuzzer | kPaused,
       {{11, Fault::kRefuse}}, {6, 7, 18, 9, 10, 12, 11}, kReadProtectFailed, 0, 0, kBad},
      {"paused counting: success", ChipKind::kMtp, false, 0, kPaused, {}, {7, 18},
       text::kAutoProgramDone, 0, 0, {}},
      {"link failure not counted", ChipKind::kMtp, false, kAllSteps, kBuzzer,
       {{18, Fault::kSilence}}, {6, 7, 18}, text::kWriterBusy, 0, 0, kBad},
      {"writer busy at verify not counted", ChipKind::kMtp, false, kAllSteps, 0,
       {{9, Fault::kDsrBusy}}, {6, 7, 18}, text::kWriterBusyDsr, 0, 0, {}},
      {"voltage fault at blank check counted", ChipKind::kMtp, false, kAllSteps, 0,
       {{6, Fault::kVoltage}}, {6}, text::kVoltageFaultStatus, 0, 1, {}},
      {"ID code refused ends the sequence", ChipKind::kMtp, false, kAllSteps, kIdCode,
       {{39, Fault::kRefuse}}, {6, 7, 18, 9, 39}, text::kIdCodeStepFailed, 0, 1, {}},
  };
  // The fixture is shared by all cases, so the counts carry over between them; each case checks
  // the change in the counts, not their values.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCodes();
    op.beeps.clear();
    // Faults are replaced, not merged, and the writer's own injected faults are cleared, so no
    // earlier case can leak into this one.
    faultPort->faults = c.faults;
    writer.ClearFaults();
    const std::uint32_t successesBefore = station.SuccessCount;
    const std::uint32_t failuresBefore = station.FailureCount;
    // A fresh chip per case, so a protection or program left by the previous case cannot change
    // this one's verdict.
    writer.InsertChip(c.kind);

    Program(c.kind, c.debug, c.options, c.flags);

    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(op.LastStatus(), c.status);
    // Every status other than done, including the uncounted link and busy failures, must leave
    // LinkFailed set.
    EXPECT_EQ(station.LinkFailed, c.status != text::kAutoProgramDone);
    EXPECT_EQ(station.SuccessCount - successesBefore, static_cast<std::uint32_t>(c.successes));
    EXPECT_EQ(station.FailureCount - failuresBefore, static_cast<std::uint32_t>(c.failures));
    // The displayed count is checked only when that count changed in this case.
    if (c.successes) {
      EXPECT_EQ(controls.Text(id::kSuccessCount), std::to_string(station.SuccessCount));
    }
    if (c.failures) {
      EXPECT_EQ(controls.Text(id::kFailureCount), std::to_string(station.FailureCount));
    }
    EXPECT_EQ(BeepLengths(), c.beeps);
    // Both flags must be cleared on every ending, whether success, counted failure or uncounted
    // failure.
    EXPECT_FALSE(station.AutoProgramming);
    EXPECT_FALSE(station.BusyFlag);
    if (c.status == text::kAutoProgramDone) {
      // Cell 0x1FF is the last byte of the code, so a match shows the program reached the end of
      // the range.
      EXPECT_EQ(writer.SocketChip().cells[0x1FF], code[0x1FF]);
    }
  }
}

TEST_F(AutoProgramTest, SuccessShowsTheCountsAndTheNextIdCode) {
  writer.InsertChip(ChipKind::kMtp);
  Program(ChipKind::kMtp, false, kAllSteps, kIdCode);
  // 10 + 1; the start moves from 500 by the step of 3.
  EXPECT_EQ(controls.Text(id::kSuccessCount), "11");
  EXPECT_EQ(controls.Text(id::kIdStart), "503");
  EXPECT_EQ(station.IdStartValue, 503u);
  // The chip got ID 500 at 0xFC00, high byte first.
  const Chip chip = writer.SocketChip();
  // 500 is 0x0001F4, stored as three bytes, high byte first.
  EXPECT_EQ(chip.cells[0xFC00], 0x00);
  EXPECT_EQ(chip.cells[0xFC01], 0x01);
  EXPECT_EQ(chip.cells[0xFC02], 0xF4);

  // The next chip gets the next ID.
  writer.InsertChip(ChipKind::kMtp);
  Program(ChipKind::kMtp, false, kAllSteps, kIdCode);
  // The second chip gets 503 = 0x1F7, and the start moves on to 506.
  EXPECT_EQ(writer.SocketChip().cells[0xFC02], 0xF7);
  EXPECT_EQ(controls.Text(id::kIdStart), "506");
  EXPECT_EQ(controls.Text(id::kSuccessCount), "12");
}

TEST_F(AutoProgramTest, FailureShowsTheFailureCount) {
  writer.InsertChip(ChipKind::kMtp);
  writer.DirtyChip(0x20);  // not blank
  Program(ChipKind::kMtp, false, kAllSteps, 0);
  // The blank check names the first non-blank address, 0x20, as five hex digits.
  EXPECT_EQ(op.LastStatus(), std::string(text::kChipNotBlank) + "00020");
  // 3 + 1, and only the first step was sent.
  EXPECT_EQ(controls.Text(id::kFailureCount), "4");
  EXPECT_EQ(Codes(), std::vector<int>{6});
}

TEST_F(AutoProgramTest, AWriterThatRestartsMidSequenceStopsItUncounted) {
  // The restart erases the writer's memory: programming and verifying from it would pass a
  // blank chip as good. The announcement waiting on the line stops the sequence instead.
  writer.InsertChip(ChipKind::kMtp);
  // With the code marked as downloaded, the sequence programs from the writer's memory, and that
  // is the step set to trigger the restart.
  station.CodeDownloaded = true;
  faultPort->resets.insert(kProgramFromMemoryCode);
  Program(ChipKind::kMtp, false, kAllSteps, 0);
  // The restart stops the sequence before the program-from-memory code is recorded.
  EXPECT_EQ(Codes(), (std::vector<int>{6, 7}));
  EXPECT_EQ(op.LastStatus(), kResetNoticeText);
  EXPECT_TRUE(station.LinkFailed);
  // The restart cleared the writer's memory, so the code no longer counts as downloaded, and
  // neither count moves.
  EXPECT_FALSE(station.CodeDownloaded);
  EXPECT_EQ(station.SuccessCount, 10u);
  EXPECT_EQ(station.FailureCount, 3u);
}

TEST_F(AutoProgramTest, BeepsKeepTheirTiming) {
  using std::chrono::milliseconds;
  // With only the read-protect option, the refused step is the one that fails, giving the
  // five-beep failure pattern.
  faultPort->faults[11] = Fault::kRefuse;
  Program(ChipKind::kMtp, false, option_bit::kReadProtect, kBuzzer);
  ASSERT_EQ(op.beeps.size(), 5u);
  for (const auto& b : op.beeps) EXPECT_EQ(b.hz, 1000);
  // Four 100 ms beeps with 100 ms between them.
  for (std::size_t i = 2; i < op.beeps.size(); ++i) {
    EXPECT_EQ(op.beeps[i].at - op.beeps[i - 1].at, milliseconds(200));
  }
}

TEST_F(AutoProgramTest, ALockedWriterRefusesTheWholeSequence) {
  // Cleared first, so the check at the end shows the refusal leaves it cleared and does not set
  // it.
  station.BusyFlag = false;
  Program(ChipKind::kMtp, false, kAllSteps, kBuzzer | flag_bit::kWriterLocked);
  // The lock is caught before any command reaches the writer, and even with the buzzer flag no
  // beep sounds.
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(op.LastStatus(), text::kAutoProgramLocked);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_TRUE(op.beeps.empty());
  EXPECT_EQ(station.SuccessCount, 10u);
  EXPECT_EQ(station.FailureCount, 3u);
  EXPECT_FALSE(station.AutoProgramming);
  EXPECT_FALSE(station.BusyFlag);
}

TEST_F(AutoProgramTest, DebugSequenceProgramsWhatThePcHolds) {
  // The writer's memory plays no part: the code comes from the PC's buffer.
  writer.WithState([](WriterState& s) { std::fill(s.memory.begin(), s.memory.end(), 0x00); });
  Program(ChipKind::kMtp, true, option_bit::kVerify, 0);
  EXPECT_EQ(op.LastStatus(), text::kAutoProgramDone);
  EXPECT_EQ(writer.SocketChip().cells[0x100], code[0x100]);
  // In debug mode with verify on, the chip sum is compared with the buffer and the match text must
  // appear among the statuses.
  EXPECT_NE(std::find(op.statuses.begin(), op.statuses.end(), text::kChipSumMatches),
            op.statuses.end());
}

}  // namespace
}  // namespace kvl
