// The virtual writer's state file and the run-time commands of kvlwriter-sim.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sim/sim_console.h"
#include "sim_fixture.h"

namespace kvl::test {
namespace {

using ::testing::HasSubstr;

// Each test gets its own directory, named by process id and test name, made in SetUp and removed
// in TearDown.
class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kvl_sim_state_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(StateFileTest, WholeStateSurvivesSaveAndLoad) {
  WriterState state;
  // Sets fields in every part of the state, including the last memory address 0xFFFFF and a
  // 4096-cell OTP socket chip, so a field dropped by save or load shows up as inequality.
  state.eeprom.flags = 0x1F;
  state.eeprom.idStart = 0xABCDEF;
  state.eeprom.password = {'p', 'w'};
  state.eeprom.productCode = {1, 2, 3, 4, 5, 6, 7, 8};
  state.memory[0xFFFFF] = 0x12;
  state.socket = Chip(4096, ChipKind::kOtp);
  state.socket.cells[7] = 0;
  state.socket.readProtected = true;
  state.master.present = false;
  state.masterRecord.written = true;
  state.masterRecord.block[5] = 38;
  std::string error;
  ASSERT_TRUE(SaveWriterState(state, PathOf("s.bin"), &error)) << error;
  WriterState loaded;
  ASSERT_TRUE(LoadWriterState(loaded, PathOf("s.bin"), &error)) << error;
  // Relies on WriterState's operator== covering every saved field.
  EXPECT_TRUE(loaded == state);
}

TEST_F(StateFileTest, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
  WriterState state;
  std::string error;
  ASSERT_TRUE(SaveWriterState(state, PathOf("good.bin"), &error));
  const auto size = std::filesystem::file_size(PathOf("good.bin"));
  std::filesystem::copy_file(PathOf("good.bin"), PathOf("short.bin"));
  // Cuts a valid file by one byte, so the only damage is truncation.
  std::filesystem::resize_file(PathOf("short.bin"), size - 1);
  std::ofstream(PathOf("text.bin")) << "not a state file\n";
  // missing.bin is never created, which covers the file-not-found path.
  for (const char* name : {"short.bin", "text.bin", "missing.bin"}) {
    WriterState target;
    // The sentinel 77 shows that a refused load leaves the target untouched.
    target.eeprom.counter = 77;
    EXPECT_FALSE(LoadWriterState(target, PathOf(name), &error)) << name;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(target.eeprom.counter, 77u) << name;
  }
}

class ConsoleTest : public ::testing::Test, public SimFixture {};

TEST_F(ConsoleTest, CommandsChangeTheWriter) {
  EXPECT_THAT(RunConsoleCommand(writer, "fault voltage").reply, HasSubstr("voltage"));
  EXPECT_TRUE(writer.Armed().voltage);
  RunConsoleCommand(writer, "fault clear");
  EXPECT_FALSE(writer.Armed().Any());
  RunConsoleCommand(writer, "insert otp");
  EXPECT_EQ(writer.SocketChip().kind, ChipKind::kOtp);
  // Arguments are hexadecimal: "1A0" is address 0x1A0 and "5" is the value 0x05.
  RunConsoleCommand(writer, "dirty 1A0 5");
  EXPECT_EQ(writer.SocketChip().cells[0x1A0], 0x05);
  RunConsoleCommand(writer, "remove");
  EXPECT_FALSE(writer.SocketChip().present);
  writer.WithState([](WriterState& s) { s.memory[0] = 0; });
  // Memory at 0 was set to 0, so reading 0xFF back shows reset refilled it.
  RunConsoleCommand(writer, "reset");
  EXPECT_EQ(writer.Memory(0, 1)[0], 0xFF);
  EXPECT_THAT(RunConsoleCommand(writer, "show").reply, HasSubstr("socket chip: absent"));
  // save and quit only set flags in the outcome; the caller acts on them.
  EXPECT_TRUE(RunConsoleCommand(writer, "save").save);
  EXPECT_TRUE(RunConsoleCommand(writer, "quit").quit);
}

TEST_F(ConsoleTest, BadInputIsExplainedNotActedOn) {
  // Covers an unknown fault, missing or non-hex arguments, a value over one byte (1FF), an unknown
  // chip kind and an unknown command.
  for (const char* line : {"fault nonsense", "dirty", "dirty zz", "dirty 10 1FF",
                           "dirty 10000", "insert flash", "frobnicate"}) {
    SCOPED_TRACE(line);
    ConsoleOutcome out = RunConsoleCommand(writer, line);
    EXPECT_FALSE(out.reply.empty());
    EXPECT_FALSE(out.quit);
  }
  EXPECT_FALSE(writer.Armed().Any());
  // Cell 0x10 still holds 0xFF, so "dirty 10 1FF" wrote nothing.
  EXPECT_EQ(writer.SocketChip().cells[0x10], 0xFF);
}

TEST(ConsoleNumberTest, Forms) {
  struct Case {
    const char* text;
    bool hex;
    bool ok;
    std::uint32_t value;
  };
  // K multiplies by 1024 and M by 1 << 20, and 0x marks hex; with hex set, a bare "8000" reads as
  // 0x8000. A trailing letter, an empty string and "123456789" are refused.
  for (const Case& c : {Case{"65536", false, true, 65536}, Case{"64K", false, true, 65536},
                        Case{"1M", false, true, 1 << 20}, Case{"0x8000", false, true, 0x8000},
                        Case{"8000", true, true, 0x8000}, Case{"12a", false, false, 0},
                        Case{"", false, false, 0}, Case{"123456789", false, false, 0}}) {
    SCOPED_TRACE(c.text);
    std::uint32_t value = 0;
    EXPECT_EQ(ParseConsoleNumber(c.text, &value, c.hex), c.ok);
    // The value is checked only when parsing succeeds.
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
}  // namespace kvl::test
