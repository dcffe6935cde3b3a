#pragma once
// CProgrammerApp: the application object. Sets the look every window shares (style, font,
// icon), speaks Chinese in Qt's own dialogs and menus, and runs the main window as a modal
// dialog; when it ends, the program ends.
#include <QApplication>
#include <QTranslator>
#include <memory>

#include "app/main_window.h"
#include "gui/programmer_dlg.h"

namespace kvl {

class CProgrammerApp : public QApplication {
 public:
  CProgrammerApp(int& argc, char** argv);

  // Shows the window and runs it until it ends; returns the program's exit status.
  int Run(CProgrammerDlg& window);

  // True when Qt's Chinese translation was found and is in use.
  bool QtTranslated() const { return qtTranslated_; }

 private:
  QTranslator qtTranslator_;
  bool qtTranslated_ = false;
};

// Builds the main window on its operation face, every control in its creation state.
std::unique_ptr<CProgrammerDlg> BuildMainWindow(Station& station, Panel& panel, Operator& op,
                                                OperationStarter& starter);

// Starts nothing: the window before the worker is attached.
class IdleOperationStarter : public OperationStarter {
 public:
  void StartOperation(std::uint8_t) override {}
  void DetectWriter(const std::string&) override {}
  void StartListener() override {}
};

}  // namespace kvl
