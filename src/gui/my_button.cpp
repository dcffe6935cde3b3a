#include "gui/my_button.h"

namespace kvl {
namespace {

bool IsEnter(int qtKey) { return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter; }

}  // namespace

int HotKeyCode(int qtKey) {
  if (qtKey >= Qt::Key_F2 && qtKey <= Qt::Key_F12) return kVkF2 + (qtKey - Qt::Key_F2);
  return 0;
}

bool ButtonRouting::Press() {
  if (host_.ClickLocked(id_)) return false;
  pressed_ = true;
  return true;
}

void ButtonRouting::Release(int x, int y, int w, int h) {
  if (!pressed_) return;
  pressed_ = false;
  if (StrictlyInside(x, y, w, h)) host_.Send(WindowMessage::kButtonClick, id_, parentId_);
}

void ButtonRouting::KeyRelease(int qtKey) {
  // The window also sets this button's click lock on Enter.
  if (IsEnter(qtKey)) {
    host_.Send(WindowMessage::kEnterKey, id_, parentId_);
    return;
  }
  if (int vk = HotKeyCode(qtKey); vk != 0) host_.Send(WindowMessage::kHotKey, vk, 0);
}

MyPushButton::MyPushButton(ControlHost& host, int id, int parentId, QWidget* parent)
    : CMybtn(host, id, parentId, parent) {
  setAutoDefault(false);
  setDefault(false);
}

// Enter on a push button neither clicks it nor reaches the dialog: it acts on release only.
void MyPushButton::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event->key())) {
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void MyPushButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  setDefault(false);
  setAutoDefault(false);
  update();
}

MyRadioButton::MyRadioButton(ControlHost& host, int id, int parentId, QWidget* parent)
    : CMybtn(host, id, parentId, parent) {
  setAutoExclusive(false);
}

void MyRadioButton::nextCheckState() {
  setChecked(true);
  if (!parentWidget()) return;
  for (auto* sibling : parentWidget()->findChildren<MyRadioButton*>(Qt::FindDirectChildrenOnly)) {
    if (sibling != this) sibling->setChecked(false);
  }
}

ButtonRouting* RoutingOf(QWidget* widget) {
  if (auto* b = dynamic_cast<MyPushButton*>(widget)) return &b->Routing();
  if (auto* r = dynamic_cast<MyRadioButton*>(widget)) return &r->Routing();
  if (auto* c = dynamic_cast<MyCheckBox*>(widget)) return &c->Routing();
  return nullptr;
}

}  // namespace kvl
