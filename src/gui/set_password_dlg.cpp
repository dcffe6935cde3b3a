/*
 * Takes the new password twice and accepts only when both entries, cut to the entry byte limit,
 * are equal. Password() then returns the first entry cut the same way.
 */
#include "gui/set_password_dlg.h"

#include "gui/dialog_parts.h"
#include "gui/message_box.h"
#include "gui/text_cut.h"

namespace kvl {

CSetPassWord::CSetPassWord(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSetPassWord"));
  SetUpDialog(this, QStringLiteral("设置操作密码"), 345, 85);
  PlaceText(this, QStringLiteral("请您输入新密码:"), {20, 20, 138, 40});
  PlaceText(this, QStringLiteral("再次输入新密码:"), {20, 45, 138, 65});
  first_ = PlaceEntry(this, 10016, {140, 20, 240, 40}, true);
  second_ = PlaceEntry(this, 10017, {140, 45, 240, 65}, true);
  DialogButtons buttons = PlaceOkCancel(this, {260, 12, 330, 37}, {260, 47, 330, 72});
  connect(buttons.ok, &QPushButton::clicked, this, [this] { OnOk(); });
  first_->setFocus();
}

std::string CSetPassWord::Password() const { return CutEntry(first_->text()); }

void CSetPassWord::OnOk() {
  // The cut texts are compared, so entries that differ only beyond the kept bytes count as equal.
  // Two empty entries also match.
  if (CutEntry(first_->text()) == CutEntry(second_->text())) {
    accept();
    return;
  }
  ShowMessageBox(this, "新密码两次输入不相同,请重新输入!", "输入错误", Icon::kWarning,
                 Buttons::kOk);
  first_->clear();
  second_->clear();
  first_->setFocus();
}

}  // namespace kvl
