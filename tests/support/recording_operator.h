#pragma once
// An Operator for tests: records every status text, message box, beep and progress report,
// and answers message boxes from a queue (Yes/Ok when the queue is empty). Given a clock,
// each beep is stamped with its start and takes its length on that clock, as a real tone
// does.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "station/operator.h"

namespace kvl::test {

struct ShownBox {
  std::string text;
  std::string caption;
  Icon icon;
  Buttons buttons;
};

struct Beeped {
  int hz;
  int ms;
  std::chrono::microseconds at;  // on the operator's clock; 0 without one
  friend bool operator==(const Beeped&, const Beeped&) = default;
};

class RecordingOperator : public Operator {
 public:
  void SetStatusText(const std::string& text) override {
    std::lock_guard lock(mutex_);
    statuses.push_back(text);
  }
  Answer MessageBox(const std::string& text, const std::string& caption, Icon icon,
                    Buttons buttons) override {
    std::lock_guard lock(mutex_);
    boxes.push_back({text, caption, icon, buttons});
    if (!answers.empty()) {
      Answer a = answers.front();
      answers.pop_front();
      return a;
    }
    return buttons == Buttons::kYesNo ? Answer::kYes : Answer::kOk;
  }
  void ReportProgress(const Progress& p) override {
    std::lock_guard lock(mutex_);
    progress.push_back(p);
  }
  void EndProgress() override {
    std::lock_guard lock(mutex_);
    ++progressEnds;
  }
  void Beep(int hz, int ms) override {
    std::lock_guard lock(mutex_);
    beeps.push_back({hz, ms, clock ? clock->Now() : std::chrono::microseconds{0}});
    if (clock) clock->Sleep(std::chrono::milliseconds(ms));
  }
  std::string LastStatus() const {
    std::lock_guard lock(mutex_);
    return statuses.empty() ? std::string() : statuses.back();
  }

  std::vector<std::string> statuses;
  std::vector<ShownBox> boxes;
  std::deque<Answer> answers;
  std::vector<Progress> progress;
  int progressEnds = 0;
  std::vector<Beeped> beeps;
  Clock* clock = nullptr;

 private:
  mutable std::mutex mutex_;
};

}  // namespace kvl::test
