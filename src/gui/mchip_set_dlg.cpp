/*
 * Lays out the master chip confirmation from top to bottom: a heading, one label and value row per
 * field from MasterChipFields, a group box around the run of automatic steps, the closing lines,
 * then the OK/cancel pair with new captions. The dialog height is computed up front from the field
 * count. Value finds a field's static by its ctl<id> name.
 */
#include "gui/mchip_set_dlg.h"

#include <QGroupBox>

#include "config/master_chip_fields.h"
#include "gui/dialog_parts.h"

namespace kvl {
namespace {

constexpr int kRowHeight = 22;
constexpr int kValueLeft = 300;
constexpr int kWidth = 480;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CMchipSet::CMchipSet(const Operator::MasterChipSettings& settings, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("CMchipSet"));
  const auto fields = MasterChipFields(settings);
  // Example: 10 fields put the closing lines at 12 + 22 * 13 = 298 and the buttons at 298 + 54 +
  // 12 = 364, making the dialog 404 high; the three rows beyond the fields leave room for the
  // heading and the group's caption row.
  const int closingTop = 12 + kRowHeight * (static_cast<int>(fields.size()) + 3);
  const int buttonsTop = closingTop + 3 * 18 + 12;
  SetUpDialog(this, Q(text::kMasterChipTitle), kWidth, buttonsTop + 40);
  PlaceText(this, Q(text::kMasterChipHeading), {12, 8, kWidth - 12, 28});

  // Main items start at the margin; their sub-items and the automatic steps are indented.
  int top = 12 + kRowHeight;
  bool inSteps = false;
  QGroupBox* steps = nullptr;
  for (const MasterChipField& field : fields) {
    if (field.automaticStep && !inSteps) {
      steps = new QGroupBox(Q(text::kMasterChipStepsGroup), this);
      // The box spans a fixed seven rows from its caption row, whatever number of steps follows.
      steps->setGeometry(12, top, kWidth - 24, kRowHeight * 7 - 6);
      top += kRowHeight;
      inSteps = true;
    } else if (!field.automaticStep && inSteps) {
      top += 4;
      inSteps = false;
    }
    // Only the first byte is tested, so a label that begins with a multi-byte character counts as
    // unnumbered and is indented.
    const bool numbered = field.label[0] >= '0' && field.label[0] <= '9';
    const int left = numbered ? 20 : 44;
    PlaceText(this, Q(field.label), {left, top, kValueLeft - 6, top + kRowHeight - 2});
    QLabel* value = PlaceText(this, Q(field.value), {kValueLeft, top, kWidth - 20, top + kRowHeight - 2});
    value->setObjectName(QStringLiteral("ctl%1").arg(field.id));
    top += kRowHeight;
  }
  // Sending the box to the bottom of the sibling stack keeps it from covering the labels placed
  // over it.
  if (steps != nullptr) steps->lower();

  int line = closingTop;
  for (const char* closing : text::kMasterChipClosing) {
    PlaceText(this, Q(closing), {20, line, kWidth - 12, line + 18});
    line += 18;
  }
  DialogButtons buttons =
      PlaceOkCancel(this, {110, buttonsTop, 200, buttonsTop + 28}, {280, buttonsTop, 370, buttonsTop + 28});
  buttons.ok->setText(Q(text::kMasterChipOk));
  buttons.cancel->setText(Q(text::kMasterChipCancel));
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons.ok->setFocus();
}

QString CMchipSet::Value(int id) const {
  // An unknown id matches no child, so the result is an empty string.
  const auto* value = findChild<QLabel*>(QStringLiteral("ctl%1").arg(id));
  return value == nullptr ? QString() : value->text();
}

}  // namespace kvl
