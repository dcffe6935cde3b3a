#pragma once
// The application the window tests run in (offscreen, the program's own style and fonts)
// and waiting helpers: every wait is on a condition, with a generous deadline.
#include <QMessageBox>
#include <QString>
#include <functional>
#include <string>

namespace kvl::test {

// Creates the program's application object once, on the offscreen platform.
void EnsureGuiApp();

// Processes events until done() holds or the deadline passes; returns done().
bool WaitUntil(const std::function<bool()>& done, int deadlineMs = 10000);

// Answers the next message box that opens (also from inside a nested event loop): records
// its caption and text, then clicks the button whose text contains buttonText.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(QString buttonText);
  ~MessageBoxAnswerer();
  bool Answered() const { return answered_; }
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;

 private:
  struct Poller;
  QString buttonText_;
  bool answered_ = false;
  Poller* poller_;
};

}  // namespace kvl::test
