// The virtual writer against the real PC-side link: link-up, the lock, the EEPROM
// commands and the configuration read that returns what they stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "link/link_texts.h"
#include "sim_fixture.h"

namespace kvl::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SimLinkTest : public ::testing::Test, public SimFixture {};

// Codes 1 and 50 to 57 link up and need no further reply, so after each one the writer holds no
// pending output.
TEST_F(SimLinkTest, LinkTestAndCodeViewLinkUpsAskForNothingMore) {
  for (std::uint8_t code : {1, 50, 51, 52, 53, 54, 55, 56, 57}) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_TRUE(LinkUpWith(code));
    EXPECT_FALSE(station.LinkFailed);
    EXPECT_TRUE(writer.PendingOutput().empty());
  }
}

TEST_F(SimLinkTest, UnknownCodesAreRefused) {
  // Each unknown code is turned down with the same locked text the PC shows for a locked writer,
  // and nothing is left on the line.
  for (std::uint8_t code : {0, 8, 17, 24, 27, 45, 58}) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_FALSE(LinkUpWith(code));
    EXPECT_EQ(op.LastStatus(), text::kWriterLocked);
    EXPECT_TRUE(writer.PendingOutput().empty());
  }
}

TEST_F(SimLinkTest, LockedWriterAnswersOnlyItsFiveCommands) {
  writer.WithState([](WriterState& s) {
    s.eeprom.flags |= flag_bit::kWriterLocked;
    s.memory[0] = 0x12;
  });
  // Every code from 1 to 57 is tried against a locked writer. Only 1, 29, 33, 37 and 42 may link
  // up.
  for (int code = 1; code <= 57; ++code) {
    SCOPED_TRACE(code);
    const bool allowed = code == 1 || code == 29 || code == 33 || code == 37 || code == 42;
    station.Block.SetFlags(flag_bit::kWriterLocked);  // 33 keeps the lock
    const bool linked = LinkUpWith(static_cast<std::uint8_t>(code));
    EXPECT_EQ(linked, allowed);
    if (!linked) {
      EXPECT_EQ(op.LastStatus(), text::kWriterLocked);
    }
    writer.DropOutput();  // the replies of the allowed ones are not under test here
  }
  // Codes 20 and 41 both clear programmer memory when they run (see MasterChipMaking and
  // StorageInitialisation). The 0x12 at address 0 proves that the lock stopped them.
  EXPECT_EQ(writer.Memory(0, 1)[0], 0x12) << "a refused 20/41 must not clear memory";
  EXPECT_TRUE(writer.Locked());
}

TEST_F(SimLinkTest, UnlockingThroughCommand33) {
  writer.WithState([](WriterState& s) { s.eeprom.flags |= flag_bit::kWriterLocked; });
  // Clearing the flags in the block is what makes command 33 drop the lock. With the lock bit set,
  // 33 keeps it, as the locked-writer test relies on.
  station.Block.SetFlags(0);
  ASSERT_TRUE(LinkUpWith(33));
  EXPECT_EQ(Token(), "OK");
  EXPECT_FALSE(writer.Locked());
  // Code 5 over 0..0 is refused while the writer is locked, so a successful link-up here shows the
  // unlock took effect.
  EXPECT_TRUE(LinkUpWith(5, 0, 0));
}

// Each settings command: how the PC fills the block, how many "OK"s it reads, and what the
// next configuration read must return.
struct SettingsCase {
  const char* name;
  std::uint8_t code;
  std::function<void(CommandBlock&)> fill;
  // This is the number of "OK" tokens the PC reads after the link-up. Reading fewer or more would
  // leave the line out of step.
  int replies;
  std::function<void(const ConfigRecords&)> expect;
  friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

// The worked values below follow from these settings. The ID ROM address 0x1234 is stored as 12 34
// and the start 0x0A0B0C as 0A 0B 0C. The counter 7 is stored as 00 00 07 and the maximum 500 =
// 0x01F4 as 00 01 F4.
void FillDefaults(CommandBlock& b) {
  b.SetChipType(kChipMtp);
  b.SetDataType(0);
  b.SetVoltages(kVdd33 | kVppFromVcc);
  b.SetOptions(0x21);
  b.SetFlags(flag_bit::kBuzzerOn | flag_bit::kIdCodeEnabled);
  b.SetCounter(7);
  b.SetCounterMaximum(500);
  b.SetIdRomAddress(0x1234);
  b.SetIdStart(0x0A0B0C);
  b.SetIdStep(5);
  b.SetSecret({'S', 'N', 'C', '0', '0', '0', '0', '1'});
}

const SettingsCase kSettingsCases[] = {
    {"eeprom init", 30, FillDefaults, 7,
     [](const ConfigRecords& r) {
       EXPECT_THAT(r.programming, ::testing::ElementsAre(2, 0x82, 0x21));
       EXPECT_EQ(r.flags, 0x18);
       // The ID record is a leading 0x00, the two-byte ROM address, the three-byte start and the
       // one-byte step, all big-endian.
       EXPECT_THAT(r.id, ::testing::ElementsAre(0x00, 0x12, 0x34, 0x0A, 0x0B, 0x0C, 5));
       // The counter record is three bytes of counter followed by three bytes of maximum.
       EXPECT_THAT(r.counter, ::testing::ElementsAre(0, 0, 7, 0, 0x01, 0xF4));
     }},
    {"id settings", 31,
     [](CommandBlock& b) {
       b.SetFlags(flag_bit::kIdCodeEnabled);
       b.SetIdRomAddress(0xFFFC);
       // 16777215 is 0xFFFFFF, the largest start that fits the three ID bytes.
       b.SetIdStart(16777215);
       b.SetIdStep(99);
     },
     2,
     [](const ConfigRecords& r) {
       EXPECT_EQ(r.flags & flag_bit::kIdCodeEnabled, flag_bit::kIdCodeEnabled);
       EXPECT_THAT(r.id, ::testing::ElementsAre(0x00, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF, 99));
     }},
    {"counter settings", 32,
     [](CommandBlock& b) {
       b.SetFlags(flag_bit::kCounterMaximumEnabled);
       b.SetCounter(123);
       // 99999 is 0x01869F, so the maximum is stored as 01 86 9F.
       b.SetCounterMaximum(99999);
     },
     2,
     [](const ConfigRecords& r) {
       EXPECT_EQ(r.flags & flag_bit::kCounterMaximumEnabled, flag_bit::kCounterMaximumEnabled);
       EXPECT_THAT(r.counter, ::testing::ElementsAre(0, 0, 123, 0x01, 0x86, 0x9F));
     }},
    {"unlock keeps the other flags", 33, [](CommandBlock& b) { b.SetFlags(0); }, 1,
     [](const ConfigRecords& r) { EXPECT_EQ(r.flags, 0x08); }},
    {"buzzer off", 34, [](CommandBlock& b) { b.SetFlags(0); }, 1,
     [](const ConfigRecords& r) { EXPECT_EQ(r.flags & flag_bit::kBuzzerOn, 0); }},
    {"clear counter", 35, [](CommandBlock& b) { b.SetCounter(0); }, 1,
     [](const ConfigRecords& r) { EXPECT_THAT(r.counter, ::testing::ElementsAre(0, 0, 0, 0, 0x27, 0x10)); }},
    {"pause counting", 36, [](CommandBlock& b) { b.SetFlags(flag_bit::kCountingPaused); }, 1,
     [](const ConfigRecords& r) { EXPECT_EQ(r.flags & flag_bit::kCountingPaused, flag_bit::kCountingPaused); }},
    {"master configuration without a counter maximum", 38,
     [](CommandBlock& b) {
       // Every field is first set to 0x20 and only the signature and the fields below are set. Any
       // field left alone therefore reads as spaces.
       b.Fill(0x20);
       b.WriteSignature();
       b.SetChipType(kChipOtp);
       b.SetVoltages(kVdd50);
       b.SetOptions(0x25);
       // The stored flags keep only the buzzer bit; the 0x20 bit given here is dropped.
       b.SetFlags(0x20 | flag_bit::kBuzzerOn);
       b.SetIdRomAddress(0xF000);
       b.SetIdStart(42);
       b.SetIdStep(2);
     },
     1,
     [](const ConfigRecords& r) {
       EXPECT_THAT(r.programming, ::testing::ElementsAre(1, 1, 0x25));
       EXPECT_EQ(r.flags, flag_bit::kBuzzerOn);
       EXPECT_THAT(r.id, ::testing::ElementsAre(0x00, 0xF0, 0x00, 0, 0, 42, 2));
       EXPECT_THAT(r.counter, ::testing::ElementsAre(0, 0, 5, 0, 0x27, 0x10)) << "spaces ignored";
     }},
};

class SettingsTest : public ::testing::TestWithParam<SettingsCase>, public SimFixture {};

TEST_P(SettingsTest, NextConfigurationReadReturnsWhatWasStored) {
  const SettingsCase& c = GetParam();
  // The counter starts at 5 before every case, so a command that leaves the counter alone still
  // shows a known value.
  writer.WithState([](WriterState& s) { s.eeprom.counter = 5; });
  c.fill(station.Block);
  // The link-up carries the block's own start and end. The master configuration case fills the
  // whole block, so those fields are read back from it rather than from fixed values.
  ASSERT_TRUE(LinkUpWith(c.code, station.Block.Start(), station.Block.End()));
  // The first "OK" may take up to 500 ms while the EEPROM is written; each later one must come
  // within 100 ms.
  for (int i = 0; i < c.replies; ++i) EXPECT_EQ(Token(2, i == 0 ? 500 : 100), "OK") << i;
  EXPECT_TRUE(writer.PendingOutput().empty()) << "no reply beyond what the PC reads";
  auto records = ReadConfiguration();
  ASSERT_TRUE(records.has_value());
  c.expect(*records);
  EXPECT_TRUE(writer.PendingOutput().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, SettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& param) {
                           std::string n = param.param.name;
                           // Parameterised test names may hold only letters, digits and
                           // underscores, so "eeprom init" becomes "eeprom_init".
                           for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST_F(SimLinkTest, EepromInitStoresTheProductCodeAndClearsThePassword) {
  writer.WithState([](WriterState& s) { s.eeprom.password = {'o', 'l', 'd'}; });
  FillDefaults(station.Block);
  ASSERT_TRUE(LinkUpWith(30));
  // Command 30 answers "OK" seven times, the same count its SettingsCase expects.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Token(2, 100), "OK");
  EXPECT_EQ(writer.ProductCode(), (Secret8{'S', 'N', 'C', '0', '0', '0', '0', '1'}));
  EXPECT_EQ(writer.Password(), Secret8{});
  ASSERT_TRUE(LinkUpWith(42));
  // Command 42 sends back the 8-byte product code, so the bytes just stored come out again as
  // "SNC00001".
  Bytes code = ReadBytes(8, 20);
  EXPECT_EQ(std::string(code.begin(), code.begin() + 8), "SNC00001");
}

// Password check and change: the verdicts the PC turns into its texts.
struct PasswordCase {
  const char* name;
  bool checkFirst;
  std::int64_t waitSeconds;
  bool timeoutFault;
  const char* changeReply;
  friend void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }
};

class PasswordTest : public ::testing::TestWithParam<PasswordCase>, public SimFixture {};

TEST_P(PasswordTest, ChangeAnswers) {
  const PasswordCase& c = GetParam();
  writer.WithState([](WriterState& s) { s.eeprom.password = {'1', '2', '3', '4'}; });
  if (c.checkFirst) {
    ASSERT_TRUE(CheckPassword("1234"));
  }
  // The fixture's clock moves by the given seconds. After 1 s the earlier check still counts, but
  // after 301 s the change is answered "ET".
  clock.Sleep(std::chrono::seconds(c.waitSeconds));
  if (c.timeoutFault) writer.InjectFault(Fault::kPasswordTimeout);
  station.Block.SetSecret({'n', 'e', 'w'});
  // Command 28 asks to change the password to the block's secret "new". It succeeds only after a
  // password check that is still recent.
  ASSERT_TRUE(LinkUpWith(28));
  EXPECT_EQ(Token(2, 100), c.changeReply);
  // Only an "OK" verdict stores the new password. "NO" and "ET" leave "1234" in place.
  const bool changed = std::string(c.changeReply) == "OK";
  const Secret8 expected = changed ? Secret8{'n', 'e', 'w'} : Secret8{'1', '2', '3', '4'};
  EXPECT_EQ(writer.Password(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordTest,
    ::testing::Values(PasswordCase{"AfterCheck", true, 1, false, "OK"},
                      PasswordCase{"WithoutCheck", false, 0, false, "NO"},
                      PasswordCase{"CheckTooOld", true, 301, false, "ET"},
                      PasswordCase{"TimeoutFault", true, 0, true, "ET"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimLinkTest, PasswordCheckComparesAllEightBytes) {
  // The stored password is the two bytes 'a' and 'b' followed by six more bytes. "abc" differs in
  // the third byte, the empty string in the first two, and only "ab" matches all eight.
  writer.WithState([](WriterState& s) { s.eeprom.password = {'a', 'b'}; });
  EXPECT_FALSE(CheckPassword("abc"));
  EXPECT_FALSE(CheckPassword(""));
  EXPECT_TRUE(CheckPassword("ab"));
}

TEST_F(SimLinkTest, TraceDecodesTheBlockAndMasksTheSecret) {
  std::vector<std::string> lines;
  writer.SetTraceSink([&](const std::string& l) { lines.push_back(l); });
  station.Block.SetSecret({'S', 'E', 'C', 'R', 'E', 'T', '1', '2'});
  // Code 29 is one a locked writer still answers. Its trace must decode the block, showing start
  // and end as five hex digits.
  ASSERT_TRUE(LinkUpWith(29, 0x100, 0x1FF));
  Token(2, 100);
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines[0], HasSubstr("command 29"));
  EXPECT_THAT(lines[0], HasSubstr("start=00100 end=001FF"));
  EXPECT_THAT(lines[0], HasSubstr("secret=********"));
  // The secret must be masked as eight asterisks in every trace line, not only in the first.
  for (const auto& l : lines) EXPECT_THAT(l, Not(HasSubstr("SECRET")));

  // A stream is traced with its length and the sum of its range.
  lines.clear();
  ASSERT_TRUE(Download(Bytes{1, 2, 3, 4}, 0x10).has_value());
  // The four bytes at 0x10 go out as a six-byte stream. The sum covers only the range: 1+2+3+4 =
  // 0x000A.
  EXPECT_THAT(lines, ::testing::Contains(HasSubstr("download stream: 6 of 6 bytes, sum of the range 000A")));
}

}  // namespace
}  // namespace kvl::test
