// The master chip confirmation's fields: every label's value and mark rule.
#include "config/master_chip_fields.h"

#include <gtest/gtest.h>

#include <map>

namespace kvl {
namespace {

// Maps each field's id to its value; an id that no field has reads back as an empty string through
// operator[].
std::map<int, std::string> Values(const Operator::MasterChipSettings& s) {
  std::map<int, std::string> values;
  for (const MasterChipField& f : MasterChipFields(s)) values[f.id] = f.value;
  return values;
}

// Only the four bytes vary. The ID and counter texts stay fixed, so each case shows whether a flag
// reveals them or marks them ×.
Operator::MasterChipSettings Settings(std::uint8_t chip, std::uint8_t volt, std::uint8_t options,
                                      std::uint8_t flags) {
  return {chip, volt, options, flags, "0FC00", "123", "2", "45", "1000"};
}

TEST(MasterChipFields, ListsEveryFieldWithItsLabel) {
  const auto fields = MasterChipFields(Settings(2, 1, 0, 0));
  // Nineteen fields, with the automatic step heading at index 3.
  ASSERT_EQ(fields.size(), 19u);
  EXPECT_EQ(fields.front().label, "1. 已选择芯片类型: ");
  EXPECT_EQ(fields[3].label, "▲自动校验(必选项目)");
  EXPECT_TRUE(fields[3].automaticStep);
  EXPECT_EQ(fields.back().label, "8. 编程器联机锁定状态: ");
}

// Chip 1 is OTP and any other value is MTP. In these voltage bytes the low bits choose 5.0V or
// 3.3V, and the 0x80 bit turns 12.0V into Vcc.
TEST(MasterChipFields, ChipAndVoltages) {
  struct Case {
    std::uint8_t chip, volt;
    const char *chipText, *vdd, *vpp;
  } cases[] = {
      {1, 0x01, "串行OTP芯片(OTP类型)", "5.0V", "12.0V"},
      {2, 0x02, "串行MTP芯片(FLASH类型)", "3.3V", "12.0V"},
      {2, 0x81, "串行MTP芯片(FLASH类型)", "5.0V", "Vcc"},
      {0x20, 0x82, "串行MTP芯片(FLASH类型)", "3.3V", "Vcc"},  // anything but 1 is MTP
  };
  for (const auto& c : cases) {
    auto v = Values(Settings(c.chip, c.volt, 0, 0));
    EXPECT_EQ(v[1008], c.chipText);
    EXPECT_EQ(v[157], c.vdd);
    EXPECT_EQ(v[1029], c.vpp);
  }
}

// Verify is always marked. In these cases bits 0x06 mark LDC and blank, bits 0x19 together mark
// read, smart and hard, and 0x20 marks nothing.
TEST(MasterChipFields, AutomaticStepMarks) {
  struct Case {
    std::uint8_t options;
    const char *verify, *read, *smart, *hard, *ldc, *blank;
  } cases[] = {
      {0x00, "√", "×", "×", "×", "×", "×"},
      {0x20, "√", "×", "×", "×", "×", "×"},
      {0x1F, "√", "√", "√", "√", "√", "√"},
      {0x39, "√", "√", "√", "√", "×", "×"},
      {0x06, "√", "×", "×", "×", "√", "√"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    auto v = Values(Settings(2, 1, c.options, 0));
    EXPECT_EQ(v[1022], c.verify);
    EXPECT_EQ(v[1023], c.read);
    EXPECT_EQ(v[1024], c.smart);
    EXPECT_EQ(v[1025], c.hard);
    EXPECT_EQ(v[1026], c.ldc);
    EXPECT_EQ(v[1027], c.blank);
  }
}

// Flag 0x10 shows the ID fields and 0x01 shows the counter maximum. Flag 0x02 stops counting and
// hides the counter values, and 0x0C sets fields 1017 and 1018 to on.
TEST(MasterChipFields, IdCodeCounterBuzzerAndLock) {
  struct Case {
    std::uint8_t flags;
    std::vector<std::pair<int, std::string>> expected;
  } cases[] = {
      {0x10, {{1013, "√"}, {1004, "0FC00"}, {1005, "123"}, {1028, "2"}}},
      {0x00, {{1013, "×"}, {1004, "×"}, {1005, "×"}, {1028, "×"}}},
      {0x00, {{1014, "√"}, {1006, "45"}, {1015, "×"}, {1007, "×"}}},
      {0x01, {{1014, "√"}, {1006, "45"}, {1015, "√"}, {1007, "1000"}}},
      {0x03, {{1014, "停止计数"}, {1006, "×"}, {1015, "×"}, {1007, "×"}}},
      {0x02, {{1014, "停止计数"}, {1006, "×"}, {1015, "×"}, {1007, "×"}}},
      {0x0C, {{1017, "开启"}, {1018, "开启"}}},
      {0x00, {{1017, "关闭"}, {1018, "关闭"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    auto v = Values(Settings(2, 1, 0, c.flags));
    for (const auto& [id, value] : c.expected) EXPECT_EQ(v[id], value) << id;
  }
}

}  // namespace
}  // namespace kvl
