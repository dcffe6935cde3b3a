#pragma once
// A RecordingOperator that also answers the file and password dialogs from queues (an
// empty queue answers Cancel) and records the filters the file dialogs were given.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/recording_operator.h"

namespace kvl::test {

class DialogOperator : public RecordingOperator {
 public:
  std::optional<std::string> ChooseFileToOpen(const std::string& filter) override {
    openFilters.push_back(filter);
    return Next(openAnswers);
  }
  std::optional<std::string> ChooseFileToSave(const std::string& filter) override {
    saveFilters.push_back(filter);
    return Next(saveAnswers);
  }
  std::optional<std::string> AskPassword() override {
    ++passwordDialogs;
    return Next(passwordAnswers);
  }
  std::optional<std::string> AskNewPassword() override { return Next(newPasswordAnswers); }

  std::deque<std::optional<std::string>> openAnswers, saveAnswers, passwordAnswers,
      newPasswordAnswers;
  std::vector<std::string> openFilters, saveFilters;
  int passwordDialogs = 0;

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<std::string> answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

}  // namespace kvl::test
