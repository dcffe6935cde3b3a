/*
 * Turns the command line's panel settings into states of the window's controls. main checks the
 * raw values with CheckPanelOptions right after parsing, and ApplyPanelOptions sets the radio
 * pairs, address texts, automatic-step boxes and debug box on the Panel. Radio pairs go through
 * Choose, which sets both buttons and then reports whether the chosen one is enabled, so a choice
 * the chip does not support gives a reason string. The first unavailable choice stops the rest,
 * and options left unset leave their controls as they were.
 */
#include "cli/panel_options.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "station/control_ids.h"

namespace kvl::cli {
namespace {

struct AutoStep {
  const char* name;
  int button;
};
constexpr AutoStep kAutoSteps[] = {
    {"verify", id::kAutoVerify},          {"read-protect", id::kAutoReadProtect},
    {"smart", id::kEnableSmart},          {"hw-protect", id::kAutoHardwareProtect},
    {"ldc", id::kAutoLdcProtect},         {"blank", id::kAutoBlankCheck},
};

// Checks one of a pair of radio buttons and unchecks the other; false when the chosen one
// is disabled.
bool Choose(Panel& panel, int chosen, int other) {
  // The other button is cleared first, so the pair never shows both checked; the chosen one is
  // checked even when disabled, and only the return value reports that.
  panel.SetChecked(other, false);
  panel.SetChecked(chosen, true);
  return panel.Enabled(chosen);
}

std::string Unavailable(const std::string& option, const std::string& value) {
  return "--" + option + " " + value + ": 当前芯片类型不支持该选项";
}

}  // namespace

const std::vector<std::string>& AutoStepNames() {
  // Built once, on the first call, from kAutoSteps, so the names --auto accepts and the buttons
  // ApplyPanelOptions sets come from one table in the same order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const AutoStep& step : kAutoSteps) all.emplace_back(step.name);
    return all;
  }();
  return names;
}

std::string CheckPanelOptions(const PanelOptions& options) {
  for (const auto& [name, value] : {std::pair{"start", options.start}, std::pair{"end", options.end}}) {
    // An address must be 1 to 4 hex digits: "1A2F" passes, while "", "12345" and "0x10" fail, so
    // the stoul calls below cannot throw.
    if (value && (value->empty() || value->size() > 4 ||
                  !std::all_of(value->begin(), value->end(),
                               [](unsigned char ch) { return std::isxdigit(ch) != 0; }))) {
      return std::string("--") + name + " " + *value + ": 地址须为1至4位十六进制数";
    }
  }
  // The window raises an end below the start to the start; a script that names both means
  // a range, and a reversed one is a mistake to report, not to guess at.
  if (options.start && options.end &&
      std::stoul(*options.start, nullptr, 16) > std::stoul(*options.end, nullptr, 16)) {
    // For example, --start 100 --end FF gives 0x100 = 256 against 0xFF = 255, so it is reported
    // here.
    return "--start " + *options.start + " 大于 --end " + *options.end + ": 起始地址不能大于终止地址";
  }
  return {};
}

std::string ApplyPanelOptions(const PanelOptions& options, Panel& panel, MainWindow& window) {
  if (options.chip) {
    // Any value other than "otp" selects MTP, and main's IsMember check admits only otp and mtp.
    // Choose's result is not checked for the chip, and the window is also told through
    // SelectChipType.
    const bool otp = *options.chip == "otp";
    const int chosen = otp ? id::kChipOtp : id::kChipMtp;
    Choose(panel, chosen, otp ? id::kChipMtp : id::kChipOtp);
    window.SelectChipType(chosen);
  }
  if (options.vdd) {
    const bool low = *options.vdd == "3.3";
    if (!Choose(panel, low ? id::kVdd33 : id::kVdd50, low ? id::kVdd50 : id::kVdd33)) {
      return Unavailable("vdd", *options.vdd);
    }
    // The Vdd text is written only after the button has been accepted.
    panel.SetText(id::kVddText, low ? "3.3" : "5.0");
  }
  if (options.vpp) {
    const bool vcc = *options.vpp == "vcc";
    if (!Choose(panel, vcc ? id::kVppVcc : id::kVpp12, vcc ? id::kVpp12 : id::kVppVcc)) {
      return Unavailable("vpp", *options.vpp);
    }
    panel.SetText(id::kVppText, vcc ? "VCC" : "12.0");
  }
  if (options.format) {
    const bool calm = *options.format == "calm";
    if (!Choose(panel, calm ? id::kCalm : id::kSam, calm ? id::kSam : id::kCalm)) {
      return Unavailable("format", *options.format);
    }
  }
  if (options.start) panel.SetText(id::kStartAddress, *options.start);
  if (options.end) panel.SetText(id::kEndAddress, *options.end);
  if (options.automatic) {
    for (const AutoStep& step : kAutoSteps) {
      // Every step's box is set from whether its name was listed, so unnamed steps are unchecked:
      // --auto verify,blank checks those two and clears the other four. A step that is wanted but
      // disabled returns at once and leaves the later boxes unchanged.
      bool wanted = false;
      for (const std::string& name : *options.automatic) wanted = wanted || name == step.name;
      panel.SetChecked(step.button, wanted);
      if (wanted && !panel.Enabled(step.button)) return Unavailable("auto", step.name);
    }
  }
  // This can only check the box; without --debug-mode it keeps its state.
  if (options.debugMode) panel.SetChecked(id::kDebugMode, true);
  return {};
}

}  // namespace kvl::cli
