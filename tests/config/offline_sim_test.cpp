// The offline settings through the worker's operation table against the virtual writer:
// what the writer keeps afterwards, and what the next configuration read shows.
#include <gtest/gtest.h>

#include "config/offline_texts.h"
#include "config/read_configuration.h"
#include "ops/run_operation.h"
#include "sim/sim_port.h"
#include "sim/virtual_writer.h"
#include "station/control_ids.h"
#include "support/dialog_operator.h"
#include "support/fake_controls.h"

namespace kvl::test {
namespace {

// Connects a station to a virtual writer through SimPort on one virtual clock, with the writer's
// password set to "secret" padded with zeros to eight bytes.
class OfflineSimTest : public ::testing::Test {
 protected:
  OfflineSimTest() {
    writer.WithState([](WriterState& s) {
      s.eeprom.password = {'s', 'e', 'c', 'r', 'e', 't', 0, 0};
      return 0;
    });
    station.Port = std::make_unique<SimPort>(writer, clock);
    station.WriterFound = true;
    station.PortStarted = true;
    station.Block.WriteSignature();
  }

  // Runs operation code as the worker does.
  void Run(std::uint8_t code) {
    station.Block.SetOperation(code);
    RunOperation(ctx);
  }

  // Reads the configuration (operation 37) and captures what the station then holds; EXPECT rather
  // than ASSERT lets the capture still run after a failed read.
  WriterConfiguration ReadBack() {
    EXPECT_TRUE(ReadConfiguration(ctx));
    return CaptureConfiguration(station);
  }

  // Declaration order matters: members initialise in order, and writer, link and ctx hold
  // references to the members declared above them.
  VirtualClock clock;
  VirtualWriter writer{clock};
  Station station;
  DialogOperator op;
  FakeControls controls;
  Link link{station, op, clock};
  Context ctx{station, link, controls, op, {}};
};

TEST_F(OfflineSimTest, CounterSettingsReachTheWriter) {
  // Counter 120 and maximum 5000, with the maximum enabled; the 4 is not checked here.
  op.counterAnswers.push_back(Operator::CounterEntry{"120", "4", "5000", true});
  op.passwordAnswers.push_back("secret");
  Run(32);
  ASSERT_EQ(op.LastStatus(), text::kCounterSet);

  op.passwordAnswers.push_back("secret");
  Run(36);
  ASSERT_EQ(op.LastStatus(), text::kCountingPaused);

  const WriterConfiguration read = ReadBack();
  EXPECT_EQ(read.counter, 120u);
  EXPECT_EQ(read.counterMaximum, 5000u);
  EXPECT_EQ(read.flags & (flag_bit::kCounterMaximumEnabled | flag_bit::kCountingPaused),
            flag_bit::kCounterMaximumEnabled | flag_bit::kCountingPaused);

  // Two Yes answers for the confirmations that clearing the counter asks for.
  op.answers.assign({Answer::kYes, Answer::kYes});
  op.passwordAnswers.push_back("secret");
  Run(35);
  ASSERT_EQ(op.LastStatus(), text::kCounterCleared);
  EXPECT_EQ(ReadBack().counter, 0u);
}

TEST_F(OfflineSimTest, LockedWriterTurnsAwayWorkUntilUnlocked) {
  // Lock and unlock (33) each need the password; in between, the locked writer turns away the
  // buzzer setting (34).
  controls.SetChecked(id::kWriterLock, true);
  op.passwordAnswers.push_back("secret");
  Run(33);
  ASSERT_EQ(op.LastStatus(), text::kWriterLockedNow);
  EXPECT_TRUE(writer.State().eeprom.Locked());

  controls.SetChecked(id::kBuzzer, true);
  Run(34);  // refused by the locked writer
  EXPECT_TRUE(station.LinkFailed);

  controls.SetChecked(id::kWriterLock, false);
  op.passwordAnswers.push_back("secret");
  Run(33);
  ASSERT_EQ(op.LastStatus(), text::kWriterUnlockedNow);
  EXPECT_FALSE(writer.State().eeprom.Locked());
}

TEST_F(OfflineSimTest, EepromInitialisationLeavesTheFactoryValues) {
  // Non-factory values, so the read-back shows what initialisation (30) wrote.
  writer.WithState([](WriterState& s) {
    s.eeprom.flags = 0x13;
    s.eeprom.counter = 77;
    s.eeprom.counterMaximum = 80;
    s.eeprom.idRomAddress = 0x1234;
    s.eeprom.idStart = 99;
    s.eeprom.idStep = 7;
    s.memory[0x10] = 0x42;
    return 0;
  });
  station.ProductCode = {'A', 'B', 'C', 'D', '1', '2', '3', '4'};
  Run(30);
  EXPECT_EQ(op.LastStatus(), text::kEepromInitDone);
  EXPECT_FALSE(station.LinkFailed);

  const WriterConfiguration read = ReadBack();
  // Options 0x39, buzzer only, counter 0 of 10000, and the ID code at FC00 from 0 with step 1: the
  // factory block's values.
  EXPECT_EQ(read.options, 0x39);
  EXPECT_EQ(read.flags, flag_bit::kBuzzerOn);
  EXPECT_EQ(read.counter, 0u);
  EXPECT_EQ(read.counterMaximum, 10000u);
  EXPECT_EQ(read.idRomAddress, 0xFC00u);
  EXPECT_EQ(read.idStartValue, 0u);
  EXPECT_EQ(read.idStep, 1u);
  const WriterState state = writer.State();
  // The writer keeps the product code the station sent.
  EXPECT_EQ(state.eeprom.productCode, station.ProductCode);
}

}  // namespace
}  // namespace kvl::test
