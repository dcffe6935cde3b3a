/*
 * Builds the counter dialog at fixed pixel positions: two groups of digit-only entries filled from
 * the initial entry, the maximum switch, a note, and OK and Cancel. Entry() reads the three texts
 * back, each cut to its first 15 characters, together with the switch state.
 */
#include "gui/set_count_dlg.h"

#include <QGroupBox>
#include <QRegularExpressionValidator>

#include "gui/dialog_parts.h"

namespace kvl {
namespace {

constexpr int kTextLength = 15;

QLineEdit* PlaceCountEntry(QWidget* parent, int id, const PixelRect& rect, const std::string& text) {
  QLineEdit* entry = PlaceEntry(parent, id, rect, false);
  // The pattern allows zero digits, so an empty text is accepted as well. The validator is
  // parented to the entry and goes with it.
  entry->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), entry));
  SetEntryFont(entry);
  entry->setText(QString::fromStdString(text));
  return entry;
}

void PlaceGroup(QWidget* parent, const QString& title, const PixelRect& r) {
  auto* group = new QGroupBox(title, parent);
  // The rect gives edges, not a size: {10, 6, 290, 82} becomes a group at 10,6 that is 280 wide
  // and 76 high.
  group->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// left() keeps the first 15 UTF-16 units and returns a shorter text whole.
std::string Read(const QLineEdit* entry) { return entry->text().left(kTextLength).toStdString(); }

}  // namespace

SetCount::SetCount(const Operator::CounterEntry& initial, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetCount"));
  SetUpDialog(this, QStringLiteral("设置计数器"), 300, 228);
  PlaceGroup(this, QStringLiteral("计数器初始值(最大99999)"), {10, 6, 290, 82});
  PlaceText(this, QStringLiteral("成功计数:"), {30, 28, 100, 48});
  success_ = PlaceCountEntry(this, 1006, {105, 26, 215, 48}, initial.success);
  PlaceText(this, QStringLiteral("失败计数:"), {30, 54, 100, 74});
  failure_ = PlaceCountEntry(this, 1007, {105, 52, 215, 74}, initial.failure);
  PlaceGroup(this, QStringLiteral("计数器最大值(最大99999)"), {10, 88, 290, 162});
  PlaceText(this, QStringLiteral("成功计数:"), {30, 110, 100, 130});
  maximum_ = PlaceCountEntry(this, 1008, {105, 108, 215, 130}, initial.maximum);
  enable_ = new QCheckBox(QStringLiteral("使能最大计数值(计数到则禁止烧写)"), this);
  enable_->setObjectName(QStringLiteral("ctl1003"));
  enable_->setGeometry(30, 136, 255, 20);
  enable_->setChecked(initial.maximumEnabled);
  PlaceText(this, QStringLiteral("注: 联机烧写时计数值不计入机内计数值"), {14, 166, 290, 184});
  DialogButtons buttons = PlaceOkCancel(this, {60, 192, 130, 217}, {170, 192, 240, 217});
  // OK accepts without a check of its own, because the validators already limit each field to
  // digits.
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  success_->setFocus();
}

Operator::CounterEntry SetCount::Entry() const {
  return {Read(success_), Read(failure_), Read(maximum_), enable_->isChecked()};
}

}  // namespace kvl
