/*
 * Checks that ApplyPanelOptions turns command-line panel options into the checkbox and text states
 * an operator would set by hand, and that CheckPanelOptions refuses malformed or inverted address
 * ranges. The parameterized suite starts each case from a preset panel, applies one PanelOptions,
 * then checks the control ids that the case lists as checked or unchecked. A non-empty returned
 * string means the options were refused. Stub starter and front end let a MainWindow be built
 * without doing any work.
 */
#include "cli/panel_options.h"

#include <gtest/gtest.h>

#include <set>

#include "station/control_ids.h"
#include "support/recording_operator.h"

namespace kvl::cli {
namespace {

// Empty overrides, so building a MainWindow starts no operation, writer detection or listener
// during the test.
struct NoStarter : OperationStarter {
  void StartOperation(std::uint8_t) override {}
  void DetectWriter(const std::string&) override {}
  void StartListener() override {}
};
// Empty window hooks, so nothing the window does reaches a real display.
struct NoFrontEnd : FrontEnd {
  void CloseWindow() override {}
  void OpenLink() override {}
  void UpdateCursor() override {}
};

// One parameter row. Only the ids in checked and unchecked are inspected; every other control may
// end in any state.
struct Case {
  const char* name;
  PanelOptions options;
  std::set<int> checked;    // must be checked afterwards
  std::set<int> unchecked;  // must be unchecked afterwards
  // True when ApplyPanelOptions should return a non-empty message; the test compares this flag
  // with the emptiness of that result.
  bool refused;
  // Gives gtest a readable name for the parameter in failure output instead of a byte dump.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ApplyPanelOptionsTest : public ::testing::TestWithParam<Case> {
 protected:
  Station station;
  Panel panel;
  test::RecordingOperator op;
  NoStarter starter;
  NoFrontEnd frontEnd;
  // Declared after the members it takes by reference, so those are constructed first; reordering
  // the fields would hand the window unbuilt objects.
  MainWindow window{station, panel, op, starter, frontEnd};
};

TEST_P(ApplyPanelOptionsTest, SetsTheControlsAsTheOperatorWould) {
  const Case& c = GetParam();
  // The state the writer's configuration left: MTP, 5.0V, 12V, SAM, every step on.
  for (int on : {id::kChipMtp, id::kVdd50, id::kVpp12, id::kSam, id::kAutoVerify,
                 id::kAutoBlankCheck, id::kAutoReadProtect, id::kAutoHardwareProtect,
                 id::kAutoLdcProtect, id::kEnableSmart}) {
    panel.SetChecked(on, true);
  }
  // The return value is an error text, and empty means accepted. In OtpRefuses33 the result is
  // non-empty yet kChipOtp must still be checked, so a refusal does not undo controls already set.
  EXPECT_EQ(ApplyPanelOptions(c.options, panel, window).empty(), !c.refused);
  for (int on : c.checked) EXPECT_TRUE(panel.Checked(on)) << on;
  for (int off : c.unchecked) EXPECT_FALSE(panel.Checked(off)) << off;
}

// Builds a PanelOptions from a captureless lambda, so each case sets only the fields it tests and
// leaves the rest at their defaults.
PanelOptions With(void (*set)(PanelOptions&)) {
  PanelOptions o;
  set(o);
  return o;
}

// The last lambda turns each case name into its test name, so names must be unique and valid
// identifiers. An engaged but empty automatic list unchecks every automatic step, while Nothing
// leaves the list unset and the preset steps stay on.
INSTANTIATE_TEST_SUITE_P(
    Options, ApplyPanelOptionsTest,
    ::testing::Values(
        Case{"Nothing", {}, {id::kChipMtp, id::kAutoBlankCheck}, {id::kChipOtp}, false},
        Case{"Otp", With([](PanelOptions& o) { o.chip = "otp"; }),
             {id::kChipOtp, id::kVdd50, id::kVpp12}, {id::kChipMtp}, false},
        Case{"OtpRefuses33", With([](PanelOptions& o) { o.chip = "otp"; o.vdd = "3.3"; }),
             {id::kChipOtp}, {}, true},
        Case{"MtpLowVoltages",
             With([](PanelOptions& o) { o.vdd = "3.3"; o.vpp = "vcc"; o.format = "calm"; }),
             {id::kVdd33, id::kVppVcc, id::kCalm}, {id::kVdd50, id::kVpp12, id::kSam}, false},
        Case{"AutoListIsExact",
             With([](PanelOptions& o) { o.automatic = std::vector<std::string>{"verify", "ldc"}; }),
             {id::kAutoVerify, id::kAutoLdcProtect},
             {id::kAutoBlankCheck, id::kAutoReadProtect, id::kAutoHardwareProtect,
              id::kEnableSmart},
             false},
        Case{"EmptyAutoListClearsAll",
             With([](PanelOptions& o) { o.automatic = std::vector<std::string>{}; }),
             {},
             {id::kAutoVerify, id::kAutoBlankCheck, id::kAutoReadProtect,
              id::kAutoHardwareProtect, id::kAutoLdcProtect, id::kEnableSmart},
             false},
        Case{"DebugMode", With([](PanelOptions& o) { o.debugMode = true; }), {id::kDebugMode},
             {}, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Kept outside the parameterized suite because it checks text boxes rather than checkboxes; the
// addresses are expected back exactly as given, with leading zeros and case kept.
TEST(ApplyPanelOptionsAddresses, SetsTheAddressBoxes) {
  Station station;
  Panel panel;
  test::RecordingOperator op;
  NoStarter starter;
  NoFrontEnd frontEnd;
  MainWindow window{station, panel, op, starter, frontEnd};
  PanelOptions o;
  o.start = "0100";
  o.end = "1ffe";
  EXPECT_EQ(ApplyPanelOptions(o, panel, window), "");
  EXPECT_EQ(panel.Text(id::kStartAddress), "0100");
  EXPECT_EQ(panel.Text(id::kEndAddress), "1ffe");
}

// Only the end field is set, so each case tests the format rule alone: one to four hex digits in
// either case and no 0x prefix. The empty string is refused rather than treated as absent.
TEST(CheckPanelOptionsTest, AddressesAreOneToFourHexDigits) {
  struct AddressCase {
    const char* text;
    bool fine;
  };
  for (const AddressCase c : {AddressCase{"0", true}, AddressCase{"1fFF", true},
                              AddressCase{"", false}, AddressCase{"12345", false},
                              AddressCase{"XYZ", false}, AddressCase{"0x10", false}}) {
    PanelOptions o;
    o.end = c.text;
    EXPECT_EQ(CheckPanelOptions(o).empty(), c.fine) << c.text;
  }
}

// The comparison is numeric, not textual: FFFF against fffe is refused despite the differing case,
// equal values pass, and a start with no end is accepted because there is nothing to compare it
// with.
TEST(CheckPanelOptionsTest, AStartAboveTheEndIsRefused) {
  struct RangeCase {
    std::optional<std::string> start;
    std::optional<std::string> end;
    bool fine;
  };
  for (const RangeCase& c : {RangeCase{"10", "5", false}, RangeCase{"FFFF", "fffe", false},
                             RangeCase{"5", "5", true}, RangeCase{"0", "1FFF", true},
                             RangeCase{"2000", std::nullopt, true}}) {
    PanelOptions o;
    o.start = c.start;
    o.end = c.end;
    EXPECT_EQ(CheckPanelOptions(o).empty(), c.fine) << c.start.value_or("-") << " " << c.end.value_or("-");
  }
}

}  // namespace
}  // namespace kvl::cli
