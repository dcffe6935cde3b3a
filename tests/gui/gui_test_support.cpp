/*
 * Sets up the one offscreen application the window tests share, waits on conditions by pumping
 * events, and answers message boxes with a timer that checks the active modal widget every 10 ms.
 */
#include "gui_test_support.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTimer>

#include "gui/programmer_app.h"

namespace kvl::test {

void EnsureGuiApp() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because the application object keeps referring to argc and argv for as long as it
  // lives.
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  new CProgrammerApp(argc, argv);  // lives until the test program ends
}

bool WaitUntil(const std::function<bool()>& done, int deadlineMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    // The deadline is checked between passes, so a wait can overrun deadlineMs by about one pass.
    if (timer.elapsed() > deadlineMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

struct MessageBoxAnswerer::Poller {
  QTimer timer;
};

MessageBoxAnswerer::MessageBoxAnswerer(QString buttonText)
    : buttonText_(std::move(buttonText)), poller_(new Poller) {
  poller_->timer.setInterval(10);
  // A timer's timeout is also delivered inside the message box's own event loop, so the box is
  // found while it runs.
  QObject::connect(&poller_->timer, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    for (QAbstractButton* button : box->buttons()) {
      if (!button->text().contains(buttonText_)) continue;
      // The timer stops before the click, so the box is answered once even though clicking ends
      // its loop.
      poller_->timer.stop();
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      answered_ = true;
      button->click();
      return;
    }
  });
  poller_->timer.start();
}

MessageBoxAnswerer::~MessageBoxAnswerer() { delete poller_; }

}  // namespace kvl::test
