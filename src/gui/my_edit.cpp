#include "gui/my_edit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr int kAbortZoneWidth = 140;

bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

QString FilterTyped(const QString& typed, const EditRules& rules) {
  if (rules.anything) return typed;
  QString kept;
  for (QChar c : typed) {
    if (!IsHexDigit(c)) continue;
    if (rules.digitsOnly && !c.isDigit()) continue;
    kept += rules.upperCase ? c.toUpper() : c;
  }
  return kept;
}

QValidator::State TypedTextValidator::validate(QString& input, int& position) const {
  QString kept;
  int keptBeforeCursor = 0;
  for (qsizetype i = 0; i < input.size(); ++i) {
    const QString one = FilterTyped(input.mid(i, 1), rules_);
    if (one.isEmpty()) continue;
    kept += one;
    if (i < position) ++keptBeforeCursor;
  }
  input = kept;
  position = keptBeforeCursor;
  return Acceptable;
}

bool InAbortZone(const QRect& formatting, const QPoint& point) {
  int left = formatting.left();
  int top = formatting.top();
  int bottom = formatting.top() + formatting.height();
  return point.x() > left && point.x() < left + kAbortZoneWidth && point.y() > top &&
         point.y() < bottom;
}

CMyedit::CMyedit(ControlHost& host, int id, int parentId, const EditRules& rules, QWidget* parent)
    : QLineEdit(parent), host_(host), id_(id), parentId_(parentId), rules_(rules) {
  setProperty(kControlIdProperty, id);
  setProperty(kControlClassProperty, "CMyedit");
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setReadOnly(rules.readOnly);
  if (!rules.anything) {
    // Hex and digit boxes take no input method composing: there is nothing to compose.
    setAttribute(Qt::WA_InputMethodEnabled, false);
  }
  // Only boxes the operator types in are held to the rules; what the program writes into a
  // read-only box (the status line's texts) is shown as it is.
  if (!rules.anything && !rules.readOnly) setValidator(new TypedTextValidator(rules, this));
}

QRect CMyedit::FormattingRect() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  return r.marginsRemoved(textMargins());
}

// Characters are filtered; keys without text (arrows, Delete, Backspace) and shortcuts such
// as copy and paste keep their default handling.
void CMyedit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    enterPressed_ = true;
  }
  QString typed = event->text();
  bool isCharacter = !typed.isEmpty() && typed.at(0).isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (!isCharacter || rules_.anything) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QString kept = FilterTyped(typed, rules_);
  if (kept.isEmpty()) {
    event->accept();
    return;
  }
  if (kept == typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent changed(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat(),
                    static_cast<ushort>(event->count()));
  QLineEdit::keyPressEvent(&changed);
  event->setAccepted(changed.isAccepted());
}

void CMyedit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) return;
  // The release of an Enter pressed elsewhere (in the password dialog this box opened) is
  // no request of its own.
  const bool pressedHere = enterPressed_;
  enterPressed_ = false;
  if (pressedHere && id_ == id::kViewAddress) {
    host_.Send(WindowMessage::kButtonClick, id::kSetViewAddress, parentId_);
  }
}

void CMyedit::focusOutEvent(QFocusEvent* event) {
  enterPressed_ = false;
  QLineEdit::focusOutEvent(event);
}

void CMyedit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  switch (id_) {
    case id::kFilePath:
      host_.Send(WindowMessage::kButtonClick, id::kOpenFile, parentId_);
      break;
    case id::kStatusLine:
      if (InAbortZone(FormattingRect(), event->position().toPoint())) {
        host_.Send(WindowMessage::kAbortRequest, 0, 0);
      }
      break;
    case id::kChecksum:
      host_.ShowGreeting();
      break;
    default:
      break;
  }
}

}  // namespace kvl
