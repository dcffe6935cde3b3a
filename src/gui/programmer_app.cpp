#include "gui/programmer_app.h"

#include <QStyleFactory>

#include "gui/window_fonts.h"

namespace kvl {

CProgrammerApp::CProgrammerApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("kvlwriter"));
  setApplicationVersion(QStringLiteral("2.20"));
  // One style everywhere, so the pixel layout of the window reads the same on every desktop.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(fusion);
  setFont(FontFor(FontRole::kBase));
}

int CProgrammerApp::Run(CProgrammerDlg& window) {
  window.exec();
  return 0;
}

std::unique_ptr<CProgrammerDlg> BuildMainWindow(Station& station, Panel& panel, Operator& op,
                                                OperationStarter& starter) {
  auto window = std::make_unique<CProgrammerDlg>(station, panel, op, starter);
  window->Window().ShowCodeView(false);
  window->FlushRefreshes();
  return window;
}

}  // namespace kvl
