/*
 * Builds a fresh QMessageBox on each call and maps the Icon values to Qt's icons. It returns Yes
 * or No for question button sets and OK for every other set.
 */
#include "gui/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace kvl {
namespace {

QMessageBox::Icon ToQtIcon(Icon icon) {
  switch (icon) {
    case Icon::kInformation:
      return QMessageBox::Information;
    case Icon::kWarning:
      return QMessageBox::Warning;
    case Icon::kQuestion:
      return QMessageBox::Question;
    case Icon::kError:
      return QMessageBox::Critical;
    case Icon::kNone:
      break;
  }
  // kNone, and any value outside the listed cases, gives no icon.
  return QMessageBox::NoIcon;
}

}  // namespace

Answer ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                      Icon icon, Buttons buttons) {
  QMessageBox box(owner);
  box.setObjectName(QStringLiteral("messageBox"));
  box.setWindowTitle(caption.empty() ? QString::fromLatin1(kDefaultCaption)
                                     : QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  box.setIcon(ToQtIcon(icon));
  if (IsQuestion(buttons)) {
    QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(buttons == Buttons::kYesNoDefaultNo ? no : yes);
    // Escape or closing the box leaves a button other than yes clicked, so the result is kNo.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::kYes : Answer::kNo;
  }
  QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  // With a single button, both Enter and Escape close the box, and the result is always kOk.
  box.setEscapeButton(ok);
  box.exec();
  return Answer::kOk;
}

}  // namespace kvl
