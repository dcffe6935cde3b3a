#pragma once
// The Operator of the command line. A terminal is not a status line: each operation's
// final text is printed when the command has judged it (ShowResult), while the texts on the
// way there and the progress of long transfers go to one line on the terminal that is
// redrawn in place (or, on a pipe, to a plain line per tenth of a transfer); -v prints every
// text as it comes, -q leaves only the results, --json collects for the result objects.
// Questions are answered from the flags, asked on a terminal, or answered No / Cancel when
// nobody can be asked.
#include <chrono>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/progress_bar.h"
#include "platform/clock.h"
#include "station/operator.h"

namespace kvl::cli {

struct ShownMessage {
  std::string caption;
  std::string text;
};

// How much the command line prints, and where.
struct OutputOptions {
  bool json = false;     // --json: nothing but the result objects on stdout
  bool quiet = false;    // -q: only the results
  bool verbose = false;  // -v: every status text as it comes
  bool beep = false;     // --beep: the terminal bell for the writer's beeps
  // Whether standard error is a terminal (the redrawn line) or not (plain lines); taken
  // from the terminal when absent.
  std::optional<bool> liveLine;
  // Where results and notes go: the process's streams, or with several writers the
  // writer's own prefixed ones.
  std::ostream* out = &std::cout;
  std::ostream* err = &std::cerr;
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
    // False when nothing may be asked on the terminal, as when several writers share it:
    // questions are then answered from the flags or No, as without a terminal.
    bool askOnTerminal = true;
  };

  // clock times the transfers (rate, time left) and the bell's tones.
  CliOperator(Answers answers, OutputOptions output, Clock& clock);

  void SetStatusText(const std::string& text) override;
  Answer MessageBox(const std::string& text, const std::string& caption, Icon icon,
                    Buttons buttons) override;
  void ReportProgress(const Progress& progress) override;
  void EndProgress() override;
  void Beep(int frequencyHz, int milliseconds) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& filter) override;
  std::optional<std::string> ChooseFileToSave(const std::string& filter) override;
  std::optional<std::string> AskPassword() override;
  std::optional<std::string> AskNewPassword() override;
  std::optional<CounterEntry> AskCounterSettings(const CounterEntry& initial) override;
  std::optional<ProductCodeEntry> AskProductCode() override;
  // Prints the dialog's fields as a table, then confirms with --yes or on a terminal.
  bool ConfirmMasterChip(const MasterChipSettings& settings) override;

  // A result line of a command: printed (not with --json), after the redrawn line is
  // cleared away. Texts with the window's double-click hint get the terminal's.
  void ShowResult(const std::string& line);
  // A note for the person, on standard error (not with --json or -q).
  void ShowNote(const std::string& line);
  // An error line on standard error, as it is (the caller leaves it out for --json).
  void ShowError(const std::string& line);
  // Asks question on standard error and reads one line from standard input (a terminal or
  // not); nullopt at the end of the input.
  std::optional<std::string> AskLine(const std::string& question);
  // Results then go to standard error, because standard output carries data (save-hex -).
  void SetStdoutTaken(bool taken);
  // Printed texts show path (a private temporary file) as shown ("-" for standard output).
  void ShowPathAs(const std::string& path, const std::string& shown);

  Answers& answers() { return answers_; }
  const OutputOptions& output() const { return output_; }

  // Everything shown, in order: a position in it marks where an operation began.
  std::size_t Mark() const;
  std::vector<std::string> Statuses() const;                  // every status text
  std::vector<std::string> StatusesSince(std::size_t mark) const;
  std::vector<ShownMessage> MessagesSince(std::size_t mark) const;
  // True when a box with only an OK button (a refusal or a warning) came since mark.
  bool NoticeSince(std::size_t mark) const;

 private:
  struct Shown {
    bool box = false;
    bool question = false;
    std::string caption;
    std::string text;
  };

  bool CanAsk() const;
  std::optional<std::string> Prompt(const std::string& question, bool secret);
  // Prints line to the result stream; the caller holds the mutex.
  void PrintLocked(const std::string& line);
  void ClearLiveLineLocked();
  void DrawLiveLineLocked(const std::string& line);
  // text as printed: the terminal's hint, the temporary paths under their names.
  std::string DisplayedLocked(const std::string& text) const;
  bool Live() const { return !output_.json && !output_.quiet && liveLine_; }

  mutable std::mutex mutex_;
  Answers answers_;
  OutputOptions output_;
  Clock& clock_;
  bool liveLine_;
  bool stdoutTaken_ = false;
  bool lineShown_ = false;  // something is drawn on the redrawn line
  std::optional<Progress> progress_;
  std::chrono::microseconds progressStart_{0};
  std::chrono::microseconds lastDraw_{0};
  int lastPercent_ = -1;
  PlainLinePacer pacer_;
  std::vector<Shown> shown_;
  std::vector<std::pair<std::string, std::string>> pathNames_;
};

// text with the window's "[双击这里中断...]" hint replaced by the terminal's "(Ctrl-C 中断)".
std::string TerminalText(const std::string& text);

}  // namespace kvl::cli
