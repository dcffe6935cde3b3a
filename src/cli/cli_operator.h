#pragma once
// The Operator of the command line: status texts and message boxes are printed as they
// come (or only collected, for --json); questions are answered from the flags, asked on a
// terminal, or answered No / Cancel when nobody can be asked.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "station/operator.h"

namespace kvl::cli {

struct ShownMessage {
  std::string caption;
  std::string text;
};

class CliOperator : public Operator {
 public:
  struct Answers {
    bool yes = false;                       // --yes
    std::optional<std::string> password;    // --password
    std::optional<std::string> newPassword; // the new password a command names (both entries)
    std::optional<std::string> openPath;    // the file a command names for reading
    std::optional<std::string> savePath;    // the file a command names for writing
    // The counter dialog's texts and switch a command names; taken once, so that a dialog
    // that reopens after an invalid entry is cancelled.
    std::optional<CounterEntry> counters;
    // The product code dialog's two entries a command names.
    std::optional<ProductCodeEntry> productCode;
  };

  // quiet: collect only (the result is printed as one object at the end).
  CliOperator(Answers answers, bool quiet);

  void SetStatusText(const std::string& text) override;
  Answer MessageBox(const std::string& text, const std::string& caption, Icon icon,
                    Buttons buttons) override;
  void ReportProgress(const Progress& progress) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& filter) override;
  std::optional<std::string> ChooseFileToSave(const std::string& filter) override;
  std::optional<std::string> AskPassword() override;
  std::optional<std::string> AskNewPassword() override;
  std::optional<CounterEntry> AskCounterSettings(const CounterEntry& initial) override;
  std::optional<ProductCodeEntry> AskProductCode() override;
  // Prints the dialog's fields as a table, then confirms with --yes or on a terminal.
  bool ConfirmMasterChip(const MasterChipSettings& settings) override;

  Answers& answers() { return answers_; }
  std::vector<std::string> Statuses() const;
  std::vector<ShownMessage> Messages() const;

 private:
  bool CanAsk() const;
  std::optional<std::string> Prompt(const std::string& question, bool secret);

  mutable std::mutex mutex_;
  Answers answers_;
  bool quiet_;
  bool progressShown_ = false;
  std::vector<std::string> statuses_;
  std::vector<ShownMessage> messages_;
};

}  // namespace kvl::cli
