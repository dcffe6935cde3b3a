#include "cli/cli_operator.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "config/master_chip_fields.h"
#include "platform/writer_text.h"

namespace kvl::cli {
namespace {

constexpr std::size_t kSecretLength = 8;

// A password as the window's dialog keeps it: the characters whose GBK form fits the
// writer's 8 bytes. Cutting one is said on standard error, without showing the password.
std::string CutSecret(const std::string& typed) {
  const WriterText text = ToWriterText(typed, kSecretLength);
  if (text.cut) {
    std::cerr << "kvlwriter-cli: warning: the password is longer than the writer keeps ("
              << kSecretLength << " bytes); only its first " << CharacterCount(text.typed)
              << " characters are used" << std::endl;
  }
  return text.typed;
}

// Reads one line from the terminal, without echo when secret.
std::optional<std::string> ReadLine(bool secret) {
  termios saved{};
  const bool hide = secret && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (hide) {
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (hide) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << '\n';
  }
  if (!got) return std::nullopt;
  return line;
}

}  // namespace

CliOperator::CliOperator(Answers answers, bool quiet) : answers_(std::move(answers)), quiet_(quiet) {}

bool CliOperator::CanAsk() const { return !quiet_ && isatty(STDIN_FILENO) && isatty(STDERR_FILENO); }

std::optional<std::string> CliOperator::Prompt(const std::string& question, bool secret) {
  std::cerr << question << std::flush;
  return ReadLine(secret);
}

void CliOperator::SetStatusText(const std::string& text) {
  std::lock_guard lock(mutex_);
  statuses_.push_back(text);
  if (quiet_) return;
  if (progressShown_) {
    std::cerr << '\n';
    progressShown_ = false;
  }
  std::cout << text << std::endl;
}

Answer CliOperator::MessageBox(const std::string& text, const std::string& caption, Icon,
                               Buttons buttons) {
  std::unique_lock lock(mutex_);
  messages_.push_back({caption, text});
  if (!quiet_) std::cout << '[' << caption << "] " << text << std::endl;
  if (buttons == Buttons::kOk) return Answer::kOk;
  if (answers_.yes) return Answer::kYes;
  if (!CanAsk()) return Answer::kNo;
  lock.unlock();
  const auto reply = Prompt("[y/N] ", false);
  return reply && (*reply == "y" || *reply == "Y" || *reply == "yes") ? Answer::kYes : Answer::kNo;
}

void CliOperator::ReportProgress(const Progress& progress) {
  std::lock_guard lock(mutex_);
  if (quiet_ || !isatty(STDERR_FILENO) || progress.total == 0) return;
  constexpr std::size_t kWidth = 40;
  const std::size_t filled = std::min(kWidth, progress.done * kWidth / progress.total);
  std::cerr << '\r' << progress.stage << " [" << std::string(filled, '#')
            << std::string(kWidth - filled, ' ') << "] " << progress.done << '/' << progress.total
            << std::flush;
  progressShown_ = true;
}

std::optional<std::string> CliOperator::ChooseFileToOpen(const std::string&) {
  std::lock_guard lock(mutex_);
  return answers_.openPath;
}

std::optional<std::string> CliOperator::ChooseFileToSave(const std::string&) {
  std::lock_guard lock(mutex_);
  return answers_.savePath;
}

std::optional<std::string> CliOperator::AskPassword() {
  {
    std::lock_guard lock(mutex_);
    if (answers_.password) return CutSecret(*answers_.password);
    if (!CanAsk()) return std::nullopt;
  }
  auto typed = Prompt("请输入操作密码: ", true);
  if (typed) *typed = CutSecret(*typed);
  return typed;
}

std::optional<std::string> CliOperator::AskNewPassword() {
  {
    std::lock_guard lock(mutex_);
    if (answers_.newPassword) return CutSecret(*answers_.newPassword);
  }
  if (!CanAsk()) return std::nullopt;
  for (;;) {
    auto first = Prompt("新密码: ", true);
    if (!first) return std::nullopt;
    auto second = Prompt("确认新密码: ", true);
    if (!second) return std::nullopt;
    // Each entry is cut as the dialog's fields cut it before the two are compared.
    if (ToWriterText(*first, kSecretLength).typed == ToWriterText(*second, kSecretLength).typed) {
      return CutSecret(*first);
    }
    std::cerr << "[输入错误] 新密码两次输入不相同,请重新输入!" << std::endl;
  }
}

std::optional<Operator::CounterEntry> CliOperator::AskCounterSettings(const CounterEntry&) {
  std::lock_guard lock(mutex_);
  std::optional<CounterEntry> entry = answers_.counters;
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
  std::unique_lock lock(mutex_);
  std::string table = std::string(text::kMasterChipHeading) + "\n";
  bool stepsShown = false;
  for (const MasterChipField& field : MasterChipFields(settings)) {
    if (field.automaticStep && !stepsShown) {
      table += std::string("  ") + text::kMasterChipStepsGroup + "\n";
      stepsShown = true;
    }
    table += (field.automaticStep ? "    " : "  ") + field.label + field.value + "\n";
  }
  messages_.push_back({text::kMasterChipTitle, table});
  if (!quiet_) std::cout << '[' << text::kMasterChipTitle << "]\n" << table << std::flush;
  if (answers_.yes) return true;
  if (!CanAsk()) return false;
  lock.unlock();
  const auto reply = Prompt("[y/N] ", false);
  return reply && (*reply == "y" || *reply == "Y" || *reply == "yes");
}

std::vector<std::string> CliOperator::Statuses() const {
  std::lock_guard lock(mutex_);
  return statuses_;
}

std::vector<ShownMessage> CliOperator::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

}  // namespace kvl::cli
