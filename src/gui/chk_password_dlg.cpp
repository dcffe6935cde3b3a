/*
 * Builds the password prompt from two fixed text lines, a hidden entry with control id 10005 and
 * the OK/cancel pair, with OK accepting the dialog; Password reads the entry back through
 * CutEntry.
 */
#include "gui/chk_password_dlg.h"

#include "gui/dialog_parts.h"
#include "gui/text_cut.h"

namespace kvl {

CChkPassWord::CChkPassWord(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CChkPassWord"));
  SetUpDialog(this, QStringLiteral("输入操作密码"), 355, 85);
  PlaceText(this, QStringLiteral("该操作需要操作密码,"), {20, 8, 250, 26});
  PlaceText(this, QStringLiteral("请输入您的操作密码:"), {20, 34, 148, 52});
  entry_ = PlaceEntry(this, 10005, {150, 30, 250, 55}, true);
  DialogButtons buttons = PlaceOkCancel(this, {270, 12, 340, 37}, {270, 47, 340, 72});
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  entry_->setFocus();
}

// Reads the entry each time it is called, so the result is whatever the entry holds at that
// moment.
std::string CChkPassWord::Password() const { return CutEntry(entry_->text()); }

}  // namespace kvl
