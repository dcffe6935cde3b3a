/*
 * Each dialog call first records what it was opened with, then takes the front of its own queue,
 * one answer per call. A test therefore queues answers in the order the code under test opens
 * those dialogs. A queued std::nullopt cancels just as an empty queue does, so a test can cancel
 * one dialog and answer the next. The master chip confirmation has a plain bool queue instead.
 */
#pragma once
// A RecordingOperator that also answers the file, password, counter and master chip
// dialogs from queues (an empty queue answers Cancel) and records what the dialogs were
// opened with.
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
  // Unlike AskPassword, this neither counts nor records the call.
  std::optional<std::string> AskNewPassword() override { return Next(newPasswordAnswers); }
  std::optional<CounterEntry> AskCounterSettings(const CounterEntry& initial) override {
    counterDialogs.push_back(initial);
    return Next(counterAnswers);
  }
  bool ConfirmMasterChip(const MasterChipSettings& settings) override {
    masterChipDialogs.push_back(settings);
    // An empty queue declines the master chip.
    if (masterChipAnswers.empty()) return false;
    const bool confirmed = masterChipAnswers.front();
    masterChipAnswers.pop_front();
    return confirmed;
  }

  std::deque<std::optional<std::string>> openAnswers, saveAnswers, passwordAnswers,
      newPasswordAnswers;
  std::vector<std::string> openFilters, saveFilters;
  // Counts AskPassword calls only.
  int passwordDialogs = 0;
  std::deque<std::optional<CounterEntry>> counterAnswers;
  std::vector<CounterEntry> counterDialogs;
  std::deque<bool> masterChipAnswers;
  std::vector<MasterChipSettings> masterChipDialogs;

 private:
  // Shared by every optional-answer queue; it consumes at most one entry.
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<T> answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

}  // namespace kvl::test
