#include "gui/programmer_app.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>

#include "gui/window_fonts.h"
#include "gui/window_icon.h"

namespace kvl {

CProgrammerApp::CProgrammerApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("kvlwriter"));
  setApplicationVersion(QStringLiteral("2.20"));
  // One style everywhere, so the pixel layout of the window reads the same on every desktop.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(fusion);
  setFont(FontFor(FontRole::kBase));
  setWindowIcon(WindowIcon());
  // The file dialogs, the edit boxes' context menus and every other text Qt draws itself
  // speak the window's language. Without the translation they stay English.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  qtTranslated_ = qtTranslator_.load(QStringLiteral("qtbase_zh_CN"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  installTranslator(&qtTranslator_);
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
