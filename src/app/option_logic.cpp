// Enable rules of the chip type and ID code switch, the face switch, voltage texts and the
// memory-view grid's set-up.
#include <string>

#include "app/app_texts.h"
#include "app/window_logic.h"
#include "code/hex_text.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// Options that only an MTP chip has; 12V is enabled with them as the one Vpp left for OTP.
constexpr int kMtpOnly[] = {id::kSam,          id::kCalm,        id::kAutoLdcProtect,
                            id::kAutoHardwareProtect, id::kEnableSmart, id::kEraseMtp,
                            id::kHardwareProtect, id::kLdcProtect, id::kVdd33,
                            id::kVppVcc};

// The ID code's three boxes, enabled together only while the ID enable box is checked.
constexpr int kIdCodeBoxes[] = {id::kIdRomAddress, id::kIdStart, id::kIdStep};

// The operation face's own controls, hidden while the memory view is shown.
constexpr int kOperationFace[] = {id::kAuxiliaryGroup, id::kPortGroup,   id::kChipTypeGroup,
                                  id::kVddGroup,       id::kDataTypeGroup,
                                  id::kProgrammingSystemGroup, id::kControlDataGroup,
                                  id::kOperationsGroup, id::kFilesGroup, id::kVppGroup,
                                  id::kLinkLabel,      id::kExit};
constexpr int kMemoryViewFace[] = {id::kCodeViewGroup, id::kCodeViewList, id::kBack};

}  // namespace

// Disabling all MTP-only options first means any chip type other than OTP or MTP leaves them
// disabled with 12V enabled. OTP also forces Vdd 5.0 and Vpp 12 with their texts, since 3.3V and
// VCC are now disabled. MTP re-enables the options but changes no check or text.
void SelectChipType(Controls& controls, int chipTypeId) {
  for (int id : kMtpOnly) controls.SetEnabled(id, false);
  controls.SetEnabled(id::kVpp12, true);
  if (chipTypeId == id::kChipOtp) {
    controls.SetChecked(id::kVdd50, true);
    controls.SetChecked(id::kVdd33, false);
    controls.SetText(id::kVddText, std::string(text::kVdd50Text));
    controls.SetChecked(id::kVpp12, true);
    controls.SetChecked(id::kVppVcc, false);
    controls.SetText(id::kVppText, std::string(text::kVpp12Text));
  } else if (chipTypeId == id::kChipMtp) {
    for (int id : kMtpOnly) controls.SetEnabled(id, true);
  }
}

// Returns the switch's state so the caller sets the command block's bit from the same reading.
bool EnableIdCodeBoxes(Controls& controls) {
  const bool on = controls.Checked(id::kIdEnable);
  for (int id : kIdCodeBoxes) controls.SetEnabled(id, on);
  return on;
}

// Only the ID code bit changes; every other bit of the flags byte is kept.
void SetIdCodeBit(CommandBlock& block, bool on) {
  const std::uint8_t flags = block.Flags();
  block.SetFlags(on ? static_cast<std::uint8_t>(flags | flag_bit::kIdCodeEnabled)
                    : static_cast<std::uint8_t>(flags & ~flag_bit::kIdCodeEnabled));
}

void ApplyIdCodeSwitch(CommandBlock& block, Controls& controls) {
  SetIdCodeBit(block, EnableIdCodeBoxes(controls));
}

// The two faces are always opposite: on shows the memory view and hides the operation face.
void ShowCodeView(Controls& controls, bool on) {
  for (int id : kOperationFace) controls.SetVisible(id, !on);
  for (int id : kMemoryViewFace) controls.SetVisible(id, on);
}

// Any id other than the four voltage buttons leaves both texts as they are.
void ShowVoltageText(Controls& controls, int buttonId) {
  switch (buttonId) {
    case id::kVdd50: controls.SetText(id::kVddText, std::string(text::kVdd50Text)); break;
    case id::kVdd33: controls.SetText(id::kVddText, std::string(text::kVdd33Text)); break;
    case id::kVpp12: controls.SetText(id::kVppText, std::string(text::kVpp12Text)); break;
    case id::kVppVcc: controls.SetText(id::kVppText, std::string(text::kVppVccText)); break;
    default: break;
  }
}

// Gives 17 columns: a 45-pixel address column, then 16 columns of 26 pixels headed by one hex
// digit, 0 to F, over 16 rows.
ListViewSetup CodeViewSetup() {
  ListViewSetup setup;
  setup.columns.push_back({"ADDR", 45, true});
  for (int column = 0; column < 16; ++column) {
    setup.columns.push_back({FormatHex(static_cast<std::uint64_t>(column), 1), 26, true});
  }
  setup.rows = 16;
  setup.gridLines = true;
  setup.trackSelect = true;
  setup.fullRowSelect = true;
  return setup;
}

bool CheckedByProbe(int id) {
  return id == id::kCom1 || id == id::kCom2 || id == id::kCom3 || id == id::kCom4;
}

void ApplyClickState(Controls& controls, int id) {
  const ControlSpec* spec = FindControl(id);
  // An id outside the table is ignored, and COM1..COM4 are skipped, so a click here never changes
  // a port button's check.
  if (spec == nullptr || CheckedByProbe(id)) return;
  if (spec->kind == ControlKind::kCheckBox) {
    controls.SetChecked(id, !controls.Checked(id));
  } else if (spec->kind == ControlKind::kRadioButton) {
    // Checks the clicked radio button and unchecks every other radio button with the same parent.
    // When the parent is 0, that covers every radio button placed directly on the window.
    for (const ControlSpec& other : ControlTable()) {
      if (other.parent == spec->parent && other.kind == ControlKind::kRadioButton) {
        controls.SetChecked(other.id, other.id == id);
      }
    }
  }
}

// Only one level of parent is checked. An id missing from the table, or placed directly on the
// window, depends on its own visibility alone.
bool Shown(const Controls& controls, int id) {
  if (!controls.Visible(id)) return false;
  const ControlSpec* spec = FindControl(id);
  return spec == nullptr || spec->parent == 0 || controls.Visible(spec->parent);
}

}  // namespace kvl
