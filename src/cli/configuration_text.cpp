/*
 * Decodes the writer's configuration bytes for two outputs: DescribeConfiguration gives label and
 * value pairs for text, and ConfigurationJson gives a JSON object. Both walk the same two bit
 * tables, so a bit added to a table appears in both outputs, with its label in one and its key in
 * the other.
 */
#include "cli/configuration_text.h"

#include "cli/json.h"
#include "code/hex_text.h"
#include "station/command_block.h"

namespace kvl::cli {
namespace {

// One named bit: mask is tested against a whole byte with &, and any nonzero result counts as set.
struct Bit {
  std::uint8_t mask;
  const char* label;  // the window's caption
  const char* key;    // the --auto name or JSON key
};

constexpr Bit kAutoBits[] = {
    {option_bit::kVerify, "自动校验", "verify"},
    {option_bit::kBlankCheck, "自动空检查", "blank"},
    {option_bit::kReadProtect, "自动读保护", "read-protect"},
    {option_bit::kHardwareWriteProtect, "自动硬件写保护", "hw-protect"},
    {option_bit::kLdcProtect, "自动LDC保护", "ldc"},
    {option_bit::kSmart, "使能SMART", "smart"},
};

constexpr Bit kFlagBits[] = {
    {flag_bit::kBuzzerOn, "蜂鸣器", "buzzer"},
    {flag_bit::kWriterLocked, "烧写器锁定", "locked"},
    {flag_bit::kIdCodeEnabled, "ID码写入功能", "idCodeEnabled"},
    {flag_bit::kCounterMaximumEnabled, "计数上限", "counterMaximumEnabled"},
    {flag_bit::kCountingPaused, "暂停计数", "countingPaused"},
};

// Only the low four bits are compared; any other value there reads as 5.0V.
bool Is33(std::uint8_t voltages) { return (voltages & 0x0F) == kVdd33; }
bool IsVcc(std::uint8_t voltages) { return (voltages & kVppFromVcc) != 0; }

}  // namespace

std::vector<std::pair<std::string, std::string>> DescribeConfiguration(
    const WriterConfiguration& c) {
  std::vector<std::pair<std::string, std::string>> lines;
  lines.emplace_back("芯片Vdd", Is33(c.voltages) ? "3.3V" : "5.0V");
  lines.emplace_back("芯片Vpp", IsVcc(c.voltages) ? "VCC" : "12V");
  std::string steps;
  for (const Bit& b : kAutoBits) {
    // Labels are joined with ", " in table order: with the verify and blank bits set this gives
    // "自动校验, 自动空检查", and with none set, "无".
    if (c.options & b.mask) steps += (steps.empty() ? "" : ", ") + std::string(b.label);
  }
  lines.emplace_back("自动编程选项", steps.empty() ? "无" : steps);
  // Every flag bit gets a line, on or off, unlike the auto bits, which list only those that are
  // set.
  for (const Bit& b : kFlagBits) lines.emplace_back(b.label, (c.flags & b.mask) ? "开" : "关");
  lines.emplace_back("ROM地址", FormatHex(c.idRomAddress, 5));
  lines.emplace_back("起始数据", std::to_string(c.idStartValue));
  lines.emplace_back("增量", std::to_string(c.idStep));
  lines.emplace_back("成功计数", std::to_string(c.counter));
  lines.emplace_back("计数上限值", std::to_string(c.counterMaximum));
  return lines;
}

std::string ConfigurationJson(const WriterConfiguration& c) {
  JsonObject o;
  o.Add("vdd", std::string(Is33(c.voltages) ? "3.3" : "5.0"));
  o.Add("vpp", std::string(IsVcc(c.voltages) ? "vcc" : "12"));
  std::vector<std::string> steps;
  for (const Bit& b : kAutoBits) {
    if (c.options & b.mask) steps.emplace_back(b.key);
  }
  o.Add("auto", steps);
  for (const Bit& b : kFlagBits) o.Add(b.key, (c.flags & b.mask) != 0);
  o.Add("idRomAddress", FormatHex(c.idRomAddress, 5));
  o.Add("idStart", static_cast<long long>(c.idStartValue));
  o.Add("idStep", static_cast<long long>(c.idStep));
  o.Add("counter", static_cast<long long>(c.counter));
  o.Add("counterMaximum", static_cast<long long>(c.counterMaximum));
  // The raw bytes follow the decoded members, so bits that neither table names still reach the
  // JSON.
  o.Add("voltagesByte", static_cast<long long>(c.voltages));
  o.Add("optionsByte", static_cast<long long>(c.options));
  o.Add("flagsByte", static_cast<long long>(c.flags));
  return o.Str();
}

}  // namespace kvl::cli
