// What a completed click (or its stand-ins: double-click on the path box, Enter in the
// display-address box, Enter on an operation button) does: the busy gate, the window-only
// rows, and the operation rows with their checks in order.
#include <array>
#include <string>

#include "app/app_texts.h"
#include "app/main_window.h"
#include "app/option_refresh.h"
#include "app/window_logic.h"
#include "code/address_range.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// The groups whose clicks are ignored while an operation or probe runs.
constexpr int kBusyGatedGroups[] = {id::kPortGroup, id::kOperationsGroup, id::kFilesGroup,
                                    id::kCodeViewGroup};

enum class Step {
  kEnd,
  kRewritten,      // M1 when MemoryRewritten
  kReadRange,      // ReadAddressEdits (its result is not acted on)
  kRangeChanged,   // M2 when the range differs from CheckedRange
  kNotDownloaded,  // M3 when CodeDownloaded is clear
  kFormat,         // Q1 when the range does not fit the data format's address unit
  kWriterFound,    // stop silently when no writer was found
  kOpenCodeView,   // switch to the memory view, set it up the first time
  kViewCaption,    // the memory view's group caption follows the chosen source
};

struct OperationRow {
  int id;
  std::uint8_t code;
  std::array<Step, 5> steps;
};

using enum Step;

constexpr OperationRow kOperationRows[] = {
    {id::kAutoProgram, 8, {kRewritten, kReadRange, kRangeChanged, kNotDownloaded, kFormat}},
    {id::kVerifyChip, 9, {kNotDownloaded, kReadRange}},
    {id::kBlankCheck, 6, {kReadRange}},
    {id::kShowMemory, 50, {kWriterFound, kOpenCodeView}},
    {id::kChipChecksum, 4, {kReadRange}},
    {id::kBufferChecksum, 5, {kRewritten, kNotDownloaded, kReadRange}},
    {id::kReadProtect, 11, {}},
    {id::kEraseMtp, 7, {}},
    {id::kLdcProtect, 12, {}},
    {id::kHardwareProtect, 13, {}},
    {id::kOpenFile, 19, {}},
    {id::kDownload, 2, {}},
    {id::kCopyChip, 14, {kReadRange}},
    {id::kMakeMaster, 24, {kRewritten, kNotDownloaded, kReadRange}},
    {id::kSaveHex, 15, {kReadRange}},
    {id::kCopyMaster, 26, {kReadRange}},
    {id::kPreviousPage, 53, {}},
    {id::kNextPage, 54, {}},
    {id::kSetViewAddress, 51, {}},
    {id::kViewMemory, 55, {kViewCaption}},
    {id::kViewChip, 56, {kViewCaption}},
    {id::kViewMaster, 57, {kViewCaption}},
    {id::kViewAscii, 52, {}},
    {id::kClearCount, 35, {}},
    {id::kSetCounter, 32, {}},
    {id::kPauseCount, 36, {}},
    {id::kBuzzer, 34, {}},
    {id::kSetPassword, 28, {}},
    {id::kWriterLock, 33, {}},
    {id::kIdSet, 31, {}},
};

const OperationRow* FindOperationRow(int id) {
  for (const OperationRow& row : kOperationRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

std::string_view ViewCaption(int id) {
  switch (id) {
    case id::kViewChip: return text::kViewChipCaption;
    case id::kViewMaster: return text::kViewMasterCaption;
    default: return text::kViewMemoryCaption;
  }
}

}  // namespace

void MainWindow::OnButtonClick(int id, int parent) {
  if (station_.BusyFlag) {
    for (int group : kBusyGatedGroups) {
      if (parent == group) return;
    }
  }

  switch (id) {
    case id::kCom1: starter_.DetectWriter("COM1"); return;
    case id::kCom2: starter_.DetectWriter("COM2"); return;
    case id::kCom3: starter_.DetectWriter("COM3"); return;
    case id::kCom4: starter_.DetectWriter("COM4"); return;
    case id::kChipOtp:
    case id::kChipMtp: SelectChipType(id); return;
    case id::kVdd50:
    case id::kVdd33:
    case id::kVpp12:
    case id::kVppVcc: ShowVoltageText(panel_, id); return;
    case id::kCalm:
      op_.MessageBox(std::string(text::kCalmWarning), std::string(text::kCalmWarningCaption),
                     Icon::kWarning, Buttons::kOk);
      return;
    case id::kExit: frontEnd_.CloseWindow(); return;
    case id::kBack:
      ShowCodeView(false);
      op_.SetStatusText(std::string(text::kChooseOperation));
      return;
    case id::kIdEnable: ApplyIdCodeSwitch(); return;
    default: break;
  }

  const OperationRow* row = FindOperationRow(id);
  if (row == nullptr) return;  // SAM, the automatic steps, debug mode, edits, labels
  if (!PassesChecks(id)) return;
  StartOperation(row->code);
}

bool MainWindow::PassesChecks(int id) {
  const OperationRow* row = FindOperationRow(id);
  if (row == nullptr) return false;
  for (Step step : row->steps) {
    switch (step) {
      case kEnd: return true;
      case kRewritten:
        if (station_.MemoryRewritten) {
          op_.MessageBox(std::string(text::kM1), std::string(text::kM1Caption), Icon::kNone,
                         Buttons::kOk);
          return false;
        }
        break;
      case kReadRange: ReadAddressEdits(station_, panel_); break;
      case kRangeChanged:
        if (!(station_.Range == station_.CheckedRange)) {
          op_.MessageBox(std::string(text::kM2), std::string(text::kM2Caption), Icon::kNone,
                         Buttons::kOk);
          return false;
        }
        break;
      case kNotDownloaded:
        if (!station_.CodeDownloaded) {
          op_.MessageBox(std::string(text::kM3), std::string(text::kM3Caption), Icon::kWarning,
                         Buttons::kOk);
          return false;
        }
        break;
      case kFormat:
        // The format rule depends on the data format as the buttons show it now.
        RefreshDataFormat(station_.Block, panel_);
        if (!CheckAddressFormat(station_.Block.DataType(), station_.Range) &&
            op_.MessageBox(std::string(text::kQ1), std::string(text::kQ1Caption),
                           Icon::kWarning, Buttons::kYesNo) != Answer::kYes) {
          return false;
        }
        break;
      case kWriterFound:
        if (!station_.WriterFound) return false;
        break;
      case kOpenCodeView:
        ShowCodeView(true);
        if (!viewPrepared_) PrepareCodeView();
        viewPrepared_ = true;
        break;
      case kViewCaption: panel_.SetText(id::kCodeViewGroup, std::string(ViewCaption(id))); break;
    }
  }
  return true;
}

}  // namespace kvl
