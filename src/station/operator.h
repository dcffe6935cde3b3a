#pragma once
// Everything that tells or asks the person at the writer: the status line, message boxes,
// progress of long transfers, and (added by the layers that need them) the dialogs.
// The window implements it with real widgets, the command line with its flags and a
// terminal prompt, the tests with a script. Calls may come from the worker thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kvl {

enum class Icon { kNone, kInformation, kWarning, kQuestion, kError };
// kYesNoDefaultNo: a question whose default button (Enter) is No.
enum class Buttons { kOk, kYesNo, kYesNoDefaultNo };
inline bool IsQuestion(Buttons buttons) { return buttons != Buttons::kOk; }
enum class Answer { kOk, kYes, kNo, kCancel };

// Progress of a long transfer. stage names what is under way, one of: "download",
// "program", "verify", "blank", "checksum", "copy", "save-hex", "lock-file", "view"; done
// and total count bytes of the address range.
struct Progress {
  std::string stage;      // what is under way, e.g. "download"
  std::size_t done = 0;   // units done so far
  std::size_t total = 0;  // units in all (0 when unknown)
};

class Operator {
 public:
  virtual ~Operator() = default;

  // Replaces the status line's text. Its colour follows the station's LinkFailed flag.
  virtual void SetStatusText(const std::string& text) = 0;

  // A message box owned by the main window. An empty caption means the system default.
  virtual Answer MessageBox(const std::string& text, const std::string& caption, Icon icon,
                            Buttons buttons) = 0;

  // Structured progress of a long transfer, besides its status texts. Optional.
  virtual void ReportProgress(const Progress& /*progress*/) {}
  // The transfer last reported has ended, well or not: the front end hides its bar.
  virtual void EndProgress() {}

  // A tone of frequencyHz for milliseconds, returning when it has sounded, so that beep
  // patterns keep their timing. Front ends without sound do nothing.
  virtual void Beep(int /*frequencyHz*/, int /*milliseconds*/) {}

  // --- dialogs; each answers "cancelled" (nullopt) unless a front end implements it ---

  // Standard open / save dialogs. filter is the program's filter string
  // ("hex文件(*.hex)|*.hex|...||"); the result is the chosen path.
  virtual std::optional<std::string> ChooseFileToOpen(const std::string& /*filter*/) {
    return std::nullopt;
  }
  virtual std::optional<std::string> ChooseFileToSave(const std::string& /*filter*/) {
    return std::nullopt;
  }
  // CChkPassWord: the operation password as typed, cut to 8 bytes.
  virtual std::optional<std::string> AskPassword() { return std::nullopt; }
  // CSetPassWord: the new password, entered twice; the dialog itself shows the mismatch
  // message and stays open until both entries agree or it is cancelled. Cut to 8 bytes.
  virtual std::optional<std::string> AskNewPassword() { return std::nullopt; }
  // CSetSnc: the service access code and the SNC product code, each cut to 8 bytes.
  struct ProductCodeEntry {
    std::string password;
    std::string snc;
  };
  virtual std::optional<ProductCodeEntry> AskProductCode() { return std::nullopt; }

  // SetCount: the counter start values and maximum as texts, and the switch that makes the
  // maximum stop programming. The dialog opens with initial; on "确定" it returns the three
  // texts as typed (digits only, at most 15 characters each) and the switch.
  struct CounterEntry {
    std::string success;
    std::string failure;
    std::string maximum;
    bool maximumEnabled = false;
  };
  virtual std::optional<CounterEntry> AskCounterSettings(const CounterEntry& /*initial*/) {
    return std::nullopt;
  }

  // CMchipSet: the offline settings a master chip is about to receive, for the operator to
  // confirm. The option bytes are the command block's bytes 6, 8, 9 and 10; the texts are
  // prepared by the caller. True only for "确    定".
  struct MasterChipSettings {
    std::uint8_t chipType = 0;
    std::uint8_t voltages = 0;
    std::uint8_t options = 0;
    std::uint8_t flags = 0;
    std::string idRomAddress;    // upper-case hex, at least 5 digits
    std::string idStartValue;    // decimal
    std::string idStep;          // decimal
    std::string counterStart;    // decimal: the current success count
    std::string counterMaximum;  // decimal
  };
  virtual bool ConfirmMasterChip(const MasterChipSettings& /*settings*/) { return false; }
};

// Ends the progress of a transfer when it goes out of scope, however the transfer ends.
class ProgressScope {
 public:
  explicit ProgressScope(Operator& op) : op_(op) {}
  ~ProgressScope() { op_.EndProgress(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  Operator& op_;
};

}  // namespace kvl
