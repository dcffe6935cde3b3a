/*
 * Builds the small dialogs' pieces at fixed pixel rectangles. PixelRect corners become Qt
 * geometry. Entries get an id-based object name, centred text, and either password echo or an
 * upper-casing validator. The button pair wires cancel to reject and leaves OK for the caller.
 */
#include "gui/dialog_parts.h"

#include <QValidator>

#include "gui/window_fonts.h"

namespace kvl {
namespace {

// PixelRect holds corners and Qt wants a size, so right and bottom are exclusive: {20, 8, 250, 26}
// becomes 230 by 18 at (20, 8).
QRect ToQRect(const PixelRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Shows typed letters in upper case, as an upper-case edit box does.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    // Rewrites the text in place and always accepts, so typing is never blocked and the entry
    // keeps the upper-cased text.
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

void SetUpDialog(QDialog* dialog, const QString& title, int width, int height) {
  dialog->setWindowTitle(title);
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog->setFont(FontFor(FontRole::kBase));
  dialog->setFixedSize(width, height);
}

QLabel* PlaceText(QWidget* parent, const QString& text, const PixelRect& rect) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(ToQRect(rect));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QLineEdit* PlaceEntry(QWidget* parent, int id, const PixelRect& rect, bool hidden, bool upperCase) {
  auto* entry = new QLineEdit(parent);
  // Object names follow ctl<id> (ctl10005, for example), the same scheme the list view and the
  // master chip values use, so findChild can find an entry by its id.
  entry->setObjectName(QStringLiteral("ctl%1").arg(id));
  entry->setGeometry(ToQRect(rect));
  entry->setAlignment(Qt::AlignCenter);
  entry->setFocusPolicy(Qt::StrongFocus);
  if (hidden) entry->setEchoMode(QLineEdit::Password);
  if (upperCase) entry->setValidator(new UpperCaseValidator(entry));
  return entry;
}

void SetEntryFont(QLineEdit* entry) {
  QFont font(QString::fromLatin1(kWindowFontFamily));
  font.setPixelSize(16);
  font.setWeight(static_cast<QFont::Weight>(550));
  entry->setFont(font);
}

DialogButtons PlaceOkCancel(QDialog* dialog, const PixelRect& okRect, const PixelRect& cancelRect) {
  auto* ok = new QPushButton(QStringLiteral("确定"), dialog);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setGeometry(ToQRect(okRect));
  // As the default button, OK is activated by Enter in an entry; autoDefault off keeps cancel from
  // taking that role when it is focused.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), dialog);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setGeometry(ToQRect(cancelRect));
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {ok, cancel};
}

}  // namespace kvl
