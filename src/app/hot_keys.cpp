// The hot keys F5-F8: the greeting, the product code service dialog, the writer memory
// initialisation and the locked-file making. Not subject to the busy gate of the clicks;
// the three that start an operation are refused while one runs.
#include <algorithm>
#include <string>

#include "app/app_texts.h"
#include "app/main_window.h"
#include "ops/ops_texts.h"

namespace kvl {
namespace {

constexpr std::uint8_t kWriteEepromCode = 30;      // EEPROM initialisation with the product code
constexpr std::uint8_t kInitStorageCode = 41;      // programmer memory initialisation
constexpr std::uint8_t kMakeLockedFileCode = 44;   // locked code file

}  // namespace

void MainWindow::OnHotKey(int key) {
  // F6, F7 and F8 lead to an operation: while one runs they are refused at once, before
  // their question is asked.
  const bool startsOperation = key == kVkF6 || key == kVkF7 || key == kVkF8;
  if (startsOperation && station_.BusyFlag) {
    op_.SetStatusText(text::kOperationRefused);
    return;
  }
  switch (key) {
    case kVkF5:
      op_.MessageBox(std::string(text::kGreeting), std::string(text::kGreetingCaption),
                     Icon::kNone, Buttons::kOk);
      return;
    case kVkF6: {
      const auto entry = op_.AskProductCode();
      if (!entry) return;
      if (entry->password != text::kServiceAccessCode) {
        op_.MessageBox(std::string(text::kIllegalOperation), "", Icon::kNone, Buttons::kOk);
        return;
      }
      // The code as typed, at most 8 characters, zero-padded.
      station_.ProductCode.fill(0);
      const std::size_t n = std::min(entry->snc.size(), station_.ProductCode.size());
      std::copy_n(entry->snc.begin(), n, station_.ProductCode.begin());
      StartOperation(kWriteEepromCode);
      return;
    }
    case kVkF7:
      if (op_.MessageBox(std::string(text::kEraseMemoryQuestion),
                         std::string(text::kEraseMemoryCaption), Icon::kNone,
                         Buttons::kYesNo) == Answer::kYes) {
        StartOperation(kInitStorageCode);
      } else {
        op_.SetStatusText(std::string(text::kOperationCancelled));
      }
      return;
    case kVkF8:
      if (op_.MessageBox(std::string(text::kLockFileQuestion),
                         std::string(text::kLockFileCaption), Icon::kNone,
                         Buttons::kYesNo) == Answer::kYes) {
        StartOperation(kMakeLockedFileCode);
      }
      return;
    default:
      return;  // F2-F4, F9-F12
  }
}

}  // namespace kvl
