/*
 * Lays out the access-code and SNC code entries with OK and Cancel. OK accepts without a check,
 * and each getter reads its entry cut to the writer's byte limit.
 */
#include "gui/set_snc_dlg.h"

#include "gui/dialog_parts.h"
#include "gui/text_cut.h"

namespace kvl {

CSetSnc::CSetSnc(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CSetSnc"));
  SetUpDialog(this, QStringLiteral("设置产品SNC代码"), 375, 85);
  PlaceText(this, QStringLiteral("请输入操作密码:"), {15, 15, 178, 40});
  PlaceText(this, QStringLiteral("请输入八位的SNC序列码值:"), {15, 45, 178, 70});
  accessCode_ = PlaceEntry(this, 10100, {180, 15, 270, 40}, true, true);
  code_ = PlaceEntry(this, 10101, {180, 45, 270, 70}, false, true);
  SetEntryFont(accessCode_);
  SetEntryFont(code_);
  DialogButtons buttons = PlaceOkCancel(this, {290, 12, 360, 37}, {290, 47, 360, 72});
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  accessCode_->setFocus();
}

// Each value is read from its entry when called, so it reflects the text as it stands once exec
// has returned.
std::string CSetSnc::AccessCode() const { return CutEntry(accessCode_->text()); }

std::string CSetSnc::Code() const { return CutEntry(code_->text()); }

}  // namespace kvl
