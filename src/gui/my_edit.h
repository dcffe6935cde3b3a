#pragma once
// CMyedit: every edit box of the main window. Only hexadecimal digits and backspace may be
// typed (anything in the file path box, digits alone in the digits-only boxes, a-f shown as
// A-F in the upper-case boxes); pasted and dropped text goes through the same filter.
// Double-clicks on the path, status and checksum boxes and Enter in the display-address box
// (pressed and released there) are routed to the main window.
#include <QLineEdit>
#include <QValidator>

#include "gui/control_host.h"

namespace kvl {

// What a typed character becomes in a box: the character to insert (possibly upper-cased),
// or an empty string when the box drops it.
struct EditRules {
  bool anything = false;  // the file path box
  bool digitsOnly = false;
  bool upperCase = false;
  bool readOnly = false;  // shows what the program writes; nothing is typed
};
QString FilterTyped(const QString& typed, const EditRules& rules);

// Holds an editable filtered box to the typing rules whatever way text arrives (paste by
// keyboard, middle button or menu, drop): characters the box would drop are dropped, the
// rest kept in order and upper-cased where the box upper-cases.
class TypedTextValidator : public QValidator {
 public:
  TypedTextValidator(const EditRules& rules, QObject* parent) : QValidator(parent), rules_(rules) {}
  State validate(QString& input, int& position) const override;

 private:
  EditRules rules_;
};

class CMyedit : public QLineEdit {
 public:
  CMyedit(ControlHost& host, int id, int parentId, const EditRules& rules, QWidget* parent);

  // The part of the box where the text is laid out (the formatting rectangle).
  QRect FormattingRect() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  ControlHost& host_;
  int id_;
  int parentId_;
  EditRules rules_;
  bool enterPressed_ = false;  // Enter went down in this box; its release counts
};

// True when a point of the status line lies in its abort zone: strictly between the left
// edge of the formatting rectangle and 140 pixels to its right, and strictly between its
// top and bottom.
bool InAbortZone(const QRect& formatting, const QPoint& point);

}  // namespace kvl
