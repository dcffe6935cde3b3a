/*
 * Carries out the Operator duties on a terminal. Every status text and message box is added to the
 * shown_ log, which Mark, StatusesSince, MessagesSince and NoticeSince read back. Output goes to
 * the out or err stream as set by the json, verbose and quiet options, and a one-line live display
 * is redrawn in place for statuses and progress. Answers come first from the command-line answers,
 * and only then from a terminal prompt when CanAsk allows it. One mutex guards the log and the
 * output. The *Locked helpers expect it held, and prompts read standard input after releasing it.
 */
#include "cli/cli_operator.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "config/master_chip_fields.h"
#include "platform/writer_text.h"

namespace kvl::cli {
namespace {

// The writer keeps passwords in 8 bytes.
constexpr std::size_t kSecretLength = 8;
// The redrawn line is redrawn at least this often while the percentage stands still, so
// that rate and time left stay current.
constexpr std::chrono::milliseconds kRedrawEvery{250};

// A password as the window's dialog keeps it: the characters whose GBK form fits the
// writer's 8 bytes. Cutting one is said on standard error, without showing the password.
std::string CutSecret(const std::string& typed, std::ostream& err) {
  // ToWriterText keeps the characters whose GBK form fits in 8 bytes and sets cut when any are
  // dropped; the warning gives the kept character count, never the text.
  const WriterText text = ToWriterText(typed, kSecretLength);
  if (text.cut) {
    err << "kvlwriter-cli: warning: the password is longer than the writer keeps ("
              << kSecretLength << " bytes); only its first " << CharacterCount(text.typed)
              << " characters are used" << std::endl;
  }
  return text.typed;
}

// Reads one line from standard input, without echo when secret.
std::optional<std::string> ReadLine(bool secret, std::ostream& err) {
  termios saved{};
  // Echo is turned off only for a secret read from a terminal; from a pipe, tcgetattr fails and
  // the line is read as it comes.
  const bool hide = secret && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (hide) {
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (hide) {
    // The saved mode is restored before the result is checked, so end of input also brings the
    // echo back. The newline stands in for the Enter that was not echoed.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    err << '\n';
  }
  if (!got) return std::nullopt;
  return line;
}

std::size_t TerminalColumns() {
  winsize size{};
  // A width of 0 or 1 is rejected because callers draw in one column less; without a terminal the
  // width is 80, so lines are cut to 79.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col;
  return 80;
}

}  // namespace

// Replaces the text from the double-click hint up to the first ']' after it with a Ctrl-C hint.
// Text without the hint, or with no closing bracket, comes back unchanged.
std::string TerminalText(const std::string& text) {
  const std::string hint = "[双击这里中断";
  const auto at = text.find(hint);
  if (at == std::string::npos) return text;
  const auto close = text.find(']', at);
  if (close == std::string::npos) return text;
  return text.substr(0, at) + "(Ctrl-C 中断)" + text.substr(close + 1);
}

CliOperator::CliOperator(Answers answers, OutputOptions output, Clock& clock)
    : answers_(std::move(answers)),
      output_(output),
      clock_(clock),
      liveLine_(output.liveLine.value_or(isatty(STDERR_FILENO) != 0)) {}

// Asking needs the terminal flag, no JSON output, and terminals on both standard input and
// standard error.
bool CliOperator::CanAsk() const {
  return answers_.askOnTerminal && !output_.json && isatty(STDIN_FILENO) &&
         isatty(STDERR_FILENO);
}

void CliOperator::ClearLiveLineLocked() {
  if (!lineShown_) return;
  *output_.err << "\r\033[K" << std::flush;
  lineShown_ = false;
}

std::string CliOperator::DisplayedLocked(const std::string& text) const {
  std::string shown = TerminalText(text);
  for (const auto& [path, name] : pathNames_) {
    // The search resumes after the inserted name, so a name that contains its own path is not
    // replaced again.
    for (auto at = shown.find(path); at != std::string::npos; at = shown.find(path, at + name.size())) {
      shown.replace(at, path.size(), name);
    }
  }
  return shown;
}

void CliOperator::DrawLiveLineLocked(const std::string& line) {
  *output_.err << "\r\033[K" << CutToColumns(DisplayedLocked(line), TerminalColumns() - 1)
            << std::flush;
  lineShown_ = true;
}

void CliOperator::PrintLocked(const std::string& line) {
  ClearLiveLineLocked();
  *(stdoutTaken_ ? output_.err : output_.out) << DisplayedLocked(line) << std::endl;
}

std::optional<std::string> CliOperator::Prompt(const std::string& question, bool secret) {
  {
    std::lock_guard lock(mutex_);
    ClearLiveLineLocked();
  }
  *output_.err << question << std::flush;
  return ReadLine(secret, *output_.err);
}

void CliOperator::SetStatusText(const std::string& text) {
  std::lock_guard lock(mutex_);
  // Every status is logged, even in JSON or quiet mode, so outcomes can be judged from the log.
  shown_.push_back({false, false, {}, text});
  if (output_.json) return;
  if (output_.verbose) {
    PrintLocked(text);
  } else if (Live() && !progress_) {
    DrawLiveLineLocked(text);
  }
}

Answer CliOperator::MessageBox(const std::string& text, const std::string& caption, Icon,
                               Buttons buttons) {
  std::unique_lock lock(mutex_);
  // Any button set other than OK counts as a question.
  const bool question = buttons != Buttons::kOk;
  shown_.push_back({true, question, caption, text});
  const std::string shown = '[' + caption + "] " + text;
  if (!question) {
    if (!output_.json) PrintLocked(shown);
    return Answer::kOk;
  }
  const bool ask = !answers_.yes && CanAsk();
  // A question the flags answer is news only to those who want every detail.
  if (!output_.json && (ask || !output_.quiet)) PrintLocked(shown);
  if (answers_.yes) return Answer::kYes;
  // With no --yes and no terminal to ask on, the answer is No.
  if (!ask) return Answer::kNo;
  // Prompt takes the mutex itself, so the lock is released first.
  lock.unlock();
  const auto reply = Prompt("[y/N] ", false);
  // Only "y", "Y" or "yes" means Yes; end of input or any other reply means No.
  return reply && (*reply == "y" || *reply == "Y" || *reply == "yes") ? Answer::kYes : Answer::kNo;
}

void CliOperator::ReportProgress(const Progress& progress) {
  std::lock_guard lock(mutex_);
  // Progress with a total of 0 is ignored, as is all progress in JSON or quiet mode.
  if (output_.json || output_.quiet || progress.total == 0) return;
  const auto now = clock_.Now();
  // A new stage restarts the elapsed time, and lastPercent_ of -1 forces the next draw.
  if (!progress_ || progress_->stage != progress.stage) {
    progressStart_ = now;
    lastPercent_ = -1;
  }
  progress_ = progress;
  if (!liveLine_) {
    // Without a live line, the pacer decides when a plain line is printed.
    if (pacer_.Due(progress)) *output_.err << FormatPlainLine(progress) << std::endl;
    return;
  }
  const int percent = PercentDone(progress);
  // A redraw happens when the percentage changes or 250 ms have passed. Example: 42% reported
  // again after 100 ms is skipped; after 300 ms it is redrawn with fresh rate and time left.
  if (percent == lastPercent_ && now - lastDraw_ < kRedrawEvery) return;
  lastPercent_ = percent;
  lastDraw_ = now;
  const double elapsed = std::chrono::duration<double>(now - progressStart_).count();
  DrawLiveLineLocked(FormatProgressLine(progress, elapsed));
}

void CliOperator::EndProgress() {
  std::lock_guard lock(mutex_);
  // With progress cleared, later statuses may use the live line again.
  progress_.reset();
  pacer_.Reset();
  lastPercent_ = -1;
  ClearLiveLineLocked();
}

void CliOperator::Beep(int /*frequencyHz*/, int milliseconds) {
  if (!output_.beep) return;
  {
    std::lock_guard lock(mutex_);
    *output_.err << '\a' << std::flush;
  }
  // The bell has no length of its own; the pause keeps the pattern's timing.
  clock_.Sleep(std::chrono::milliseconds(milliseconds));
}

void CliOperator::ShowResult(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!output_.json) PrintLocked(line);
}

void CliOperator::ShowNote(const std::string& line) {
  std::lock_guard lock(mutex_);
  // Notes go only to standard error, so they never mix into standard output.
  if (output_.json || output_.quiet) return;
  ClearLiveLineLocked();
  *output_.err << line << std::endl;
}

void CliOperator::ShowError(const std::string& line) {
  std::lock_guard lock(mutex_);
  *output_.err << line << std::endl;
}

std::optional<std::string> CliOperator::AskLine(const std::string& question) {
  // Unlike the other questions, this one needs only the terminal flag, so a piped standard input
  // can supply the answer.
  if (!answers_.askOnTerminal) return std::nullopt;
  auto line = Prompt(question, false);
  // A terminal echoes the Enter; a pipe does not, and the next line would follow the question.
  if (!isatty(STDIN_FILENO)) *output_.err << '\n';
  return line;
}

void CliOperator::SetStdoutTaken(bool taken) {
  std::lock_guard lock(mutex_);
  stdoutTaken_ = taken;
}

void CliOperator::ShowPathAs(const std::string& path, const std::string& shown) {
  std::lock_guard lock(mutex_);
  // An empty path is not recorded.
  if (!path.empty()) pathNames_.emplace_back(path, shown);
}

std::optional<std::string> CliOperator::ChooseFileToOpen(const std::string&) {
  std::lock_guard lock(mutex_);
  // Returns the path given on the command line, or nothing; there is no prompt.
  return answers_.openPath;
}

std::optional<std::string> CliOperator::ChooseFileToSave(const std::string&) {
  std::lock_guard lock(mutex_);
  return answers_.savePath;
}

std::optional<std::string> CliOperator::AskPassword() {
  {
    std::lock_guard lock(mutex_);
    // A password given on the command line takes priority; otherwise one is asked for only when
    // CanAsk allows it.
    if (answers_.password) return CutSecret(*answers_.password, *output_.err);
    if (!CanAsk()) return std::nullopt;
  }
  auto typed = Prompt("请输入操作密码: ", true);
  if (typed) *typed = CutSecret(*typed, *output_.err);
  return typed;
}

std::optional<std::string> CliOperator::AskNewPassword() {
  {
    std::lock_guard lock(mutex_);
    if (answers_.newPassword) return CutSecret(*answers_.newPassword, *output_.err);
  }
  if (!CanAsk()) return std::nullopt;
  for (;;) {
    auto first = Prompt("新密码: ", true);
    if (!first) return std::nullopt;
    auto second = Prompt("确认新密码: ", true);
    if (!second) return std::nullopt;
    // Each entry is cut as the dialog's fields cut it before the two are compared.
    if (ToWriterText(*first, kSecretLength).typed == ToWriterText(*second, kSecretLength).typed) {
      return CutSecret(*first, *output_.err);
    }
    *output_.err << "[输入错误] 新密码两次输入不相同,请重新输入!" << std::endl;
  }
}

std::optional<Operator::CounterEntry> CliOperator::AskCounterSettings(const CounterEntry&) {
  std::lock_guard lock(mutex_);
  std::optional<CounterEntry> entry = answers_.counters;
  // The counter answer is handed out once; later calls get nothing.
  answers_.counters.reset();
  return entry;
}

std::optional<Operator::ProductCodeEntry> CliOperator::AskProductCode() {
  std::lock_guard lock(mutex_);
  if (!answers_.productCode) return std::nullopt;
  // Both entries keep their first 8 characters, as the dialog's fields do.
  return ProductCodeEntry{answers_.productCode->password.substr(0, kSecretLength),
                          answers_.productCode->snc.substr(0, kSecretLength)};
}

bool CliOperator::ConfirmMasterChip(const MasterChipSettings& settings) {
  std::string table = std::string(text::kMasterChipHeading) + "\n";
  bool stepsShown = false;
  for (const MasterChipField& field : MasterChipFields(settings)) {
    // The steps heading is written once, before the first automatic step; steps are indented two
    // spaces deeper than the other fields.
    if (field.automaticStep && !stepsShown) {
      table += std::string("  ") + text::kMasterChipStepsGroup + "\n";
      stepsShown = true;
    }
    table += (field.automaticStep ? "    " : "  ") + field.label + field.value + "\n";
  }
  // Shown and answered as the window's questions are: --yes, a terminal, or No.
  return MessageBox(table, text::kMasterChipTitle, Icon::kQuestion, Buttons::kYesNo) == Answer::kYes;
}

// The current length of the log; pass it to the *Since methods to see only what came after.
std::size_t CliOperator::Mark() const {
  std::lock_guard lock(mutex_);
  return shown_.size();
}

std::vector<std::string> CliOperator::Statuses() const { return StatusesSince(0); }

std::vector<std::string> CliOperator::StatusesSince(std::size_t mark) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (std::size_t i = mark; i < shown_.size(); ++i) {
    // Message boxes are left out; only status texts are returned.
    if (!shown_[i].box) texts.push_back(shown_[i].text);
  }
  return texts;
}

std::vector<ShownMessage> CliOperator::MessagesSince(std::size_t mark) const {
  std::lock_guard lock(mutex_);
  std::vector<ShownMessage> boxes;
  for (std::size_t i = mark; i < shown_.size(); ++i) {
    if (shown_[i].box) boxes.push_back({shown_[i].caption, shown_[i].text});
  }
  return boxes;
}

bool CliOperator::NoticeSince(std::size_t mark) const {
  std::lock_guard lock(mutex_);
  for (std::size_t i = mark; i < shown_.size(); ++i) {
    // Only an OK-only box counts as a notice; questions do not.
    if (shown_[i].box && !shown_[i].question) return true;
  }
  return false;
}

}  // namespace kvl::cli
