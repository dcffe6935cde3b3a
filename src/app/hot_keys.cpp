// The hot keys F5-F8: the greeting, the product code service dialog, the writer memory
// initialisation and the locked-file making. Not subject to the busy gate of the clicks;
// the three that start an operation are refused while one runs.
#include <algorithm>
#include <string>

#include "app/app_texts.h"
#include "app/main_window.h"
#include "ops/ops_texts.h"
#include "platform/writer_text.h"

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
      // The code as typed, in the writer's GBK like a password, cut before a character that
      // would not fit whole into the 8 bytes, zero-padded.
      station_.ProductCode.fill(0);
      const WriterText code = ToWriterText(entry->snc, station_.ProductCode.size());
      std::copy(code.bytes.begin(), code.bytes.end(), station_.ProductCode.begin());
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
