#pragma once
// An Operator for tests: records every status text and message box, and answers message
// boxes from a queue (Yes/Ok when the queue is empty).
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "station/operator.h"

namespace kvl::test {

struct ShownBox {
  std::string text;
  std::string caption;
  Icon icon;
  Buttons buttons;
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
    return IsQuestion(buttons) ? Answer::kYes : Answer::kOk;
  }
  std::string LastStatus() const {
    std::lock_guard lock(mutex_);
    return statuses.empty() ? std::string() : statuses.back();
  }

  std::vector<std::string> statuses;
  std::vector<ShownBox> boxes;
  std::deque<Answer> answers;

 private:
  mutable std::mutex mutex_;
};

}  // namespace kvl::test
