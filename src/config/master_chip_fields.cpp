/*
 * Turns the settings about to be written into a master chip into the labelled rows of its
 * confirmation, each row carrying the control id it fills. The flags byte decides most values. The
 * ID code rows show their values only with the ID code bit set, and the counter rows depend on
 * whether counting is paused. The option bits fill the ▲ rows of the automatic steps.
 */
#include "config/master_chip_fields.h"

#include "station/command_block.h"

namespace kvl {
namespace {

const char* Mark(bool on) { return on ? text::kMarkYes : text::kMarkNo; }

}  // namespace

std::vector<MasterChipField> MasterChipFields(const Operator::MasterChipSettings& s) {
  const bool idCode = (s.flags & flag_bit::kIdCodeEnabled) != 0;
  const bool paused = (s.flags & flag_bit::kCountingPaused) != 0;
  // The maximum counts as enabled only while counting runs. Flags with both the paused bit and the
  // maximum bit set show × for the maximum and for its value.
  const bool maximum = !paused && (s.flags & flag_bit::kCounterMaximumEnabled) != 0;
  auto idValue = [&](const std::string& value) { return idCode ? value : text::kMarkNo; };
  auto step = [&](std::uint8_t bit) { return Mark((s.options & bit) != 0); };

  // Bit 0 of the voltages byte picks 5.0V, otherwise 3.3V. The kVppFromVcc bit picks Vcc,
  // otherwise 12.0V. The last member marks the ▲ rows of group 4.
  return {
      {1008, "1. 已选择芯片类型: ",
       s.chipType == kChipOtp ? "串行OTP芯片(OTP类型)" : "串行MTP芯片(FLASH类型)", false},
      {157, "2. 已选择芯片电压类型: ", (s.voltages & 0x01) ? "5.0V" : "3.3V", false},
      {1029, "3. 已选择烧写VPP电压: ", (s.voltages & kVppFromVcc) ? "Vcc" : "12.0V", false},
      // Verifying is part of every master chip, whatever the options say.
      {1022, "▲自动校验(必选项目)", text::kMarkYes, true},
      {1023, "▲自动读保护(应选项目)", step(option_bit::kReadProtect), true},
      {1024, "▲自动使能SMART(MTP芯片应选项)", step(option_bit::kSmart), true},
      {1025, "▲自动硬件写保护(Hard Lock)", step(option_bit::kHardwareWriteProtect), true},
      {1026, "▲自动LDC保护", step(option_bit::kLdcProtect), true},
      {1027, "▲自动空检查", step(option_bit::kBlankCheck), true},
      {1013, "5. 芯片自动序列号增量系统: ", Mark(idCode), false},
      {1004, "序列号写入ROM位置(十六进制): ", idValue(s.idRomAddress), false},
      {1005, "序列号写入起始数据值(十进制): ", idValue(s.idStartValue), false},
      {1028, "序列号写入步进设置(十进制):", idValue(s.idStep), false},
      {1014, "6. 烧写计数器系统: ", paused ? "停止计数" : text::kMarkYes, false},
      {1006, "计数器初始值(十进制): ", paused ? text::kMarkNo : s.counterStart, false},
      {1015, "最大烧写计数设定: ", Mark(maximum), false},
      {1007, "计数器最大值(十进制): ", maximum ? s.counterMaximum : text::kMarkNo, false},
      {1017, "7. 机内蜂鸣报警器状态: ", (s.flags & flag_bit::kBuzzerOn) ? "开启" : "关闭", false},
      {1018, "8. 编程器联机锁定状态: ", (s.flags & flag_bit::kWriterLocked) ? "开启" : "关闭",
       false},
  };
}

}  // namespace kvl
