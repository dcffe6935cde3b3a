/*
 * ButtonRouting turns presses, releases and keys on the custom buttons into private messages to
 * the ControlHost. A mouse click is sent only when its press was not locked and the release lands
 * strictly inside the button. Enter and F2 to F12 are reported when the key is released. RoutingOf
 * finds the routing of any of the three button kinds.
 */
#include "gui/my_button.h"

#include "app/window_logic.h"

namespace kvl {
namespace {

bool IsEnter(int qtKey) { return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter; }

}  // namespace

int HotKeyCode(int qtKey) {
  // F2 to F12 map onto consecutive codes from kVkF2, so F5 gives kVkF2 + 3; any other key, F1
  // included, gives 0, meaning no hot key.
  if (qtKey >= Qt::Key_F2 && qtKey <= Qt::Key_F12) return kVkF2 + (qtKey - Qt::Key_F2);
  return 0;
}

bool ButtonRouting::Locked() const { return host_.ClickLocked(id_); }

bool ButtonRouting::Press() {
  if (Locked()) return false;
  pressed_ = true;
  return true;
}

void ButtonRouting::Release(int x, int y, int w, int h) {
  // A release with no accepted press before it, such as one whose press was locked, sends nothing.
  if (!pressed_) return;
  pressed_ = false;
  if (StrictlyInside(x, y, w, h)) host_.Send(WindowMessage::kButtonClick, id_, parentId_);
}

void ButtonRouting::KeyClick() { host_.Send(WindowMessage::kButtonClick, id_, parentId_); }

void ButtonRouting::KeyPress(int qtKey) { keysDown_.insert(qtKey); }

void ButtonRouting::KeyRelease(int qtKey) {
  // Only keys whose press was seen here count, so a release whose press went to another widget is
  // ignored.
  if (keysDown_.erase(qtKey) == 0) return;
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
    // Auto-repeat presses are skipped and the set holds each key once, so a held Enter acts only
    // once, on release.
    if (!event->isAutoRepeat()) Routing().KeyPress(event->key());
    event->accept();
    return;
  }
  CMybtn::keyPressEvent(event);
}

void MyPushButton::focusOutEvent(QFocusEvent* event) {
  CMybtn::focusOutEvent(event);
  // Clears default status every time focus leaves and repaints, so no default frame is left drawn.
  setDefault(false);
  setAutoDefault(false);
  update();
}

MyRadioButton::MyRadioButton(ControlHost& host, int id, int parentId, QWidget* parent)
    : CMybtn(host, id, parentId, parent) {
  setAutoExclusive(false);
}

void MyRadioButton::nextCheckState() {
  // When CheckedByProbe is true for this id, a click leaves the state as it is; otherwise this
  // button is checked and its direct radio siblings are cleared.
  if (CheckedByProbe(Routing().Id())) return;
  setChecked(true);
  if (!parentWidget()) return;
  for (auto* sibling : parentWidget()->findChildren<MyRadioButton*>(Qt::FindDirectChildrenOnly)) {
    if (sibling != this) sibling->setChecked(false);
  }
}

QList<MyRadioButton*> MyRadioButton::GroupMembers() const {
  QList<MyRadioButton*> members;
  if (!parentWidget()) return members;
  for (auto* sibling : parentWidget()->findChildren<MyRadioButton*>(Qt::FindDirectChildrenOnly)) {
    // Disabled or hidden siblings are skipped for arrow movement, but this button is always kept
    // so its own index can be found.
    if (sibling == this || (sibling->isEnabled() && sibling->isVisible())) members << sibling;
  }
  return members;
}

void MyRadioButton::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    default:
      CMybtn::keyPressEvent(event);
      return;
  }
  event->accept();
  const QList<MyRadioButton*> members = GroupMembers();
  const auto count = members.size();
  const auto here = members.indexOf(this);
  if (count < 2 || here < 0) return;
  // The index wraps both ways: with 3 members, Up from index 0 goes to (0 - 1 + 3) % 3 = 2.
  members[(here + step + count) % count]->setFocus(step < 0 ? Qt::BacktabFocusReason
                                                            : Qt::TabFocusReason);
}

ButtonRouting* RoutingOf(QWidget* widget) {
  if (auto* b = dynamic_cast<MyPushButton*>(widget)) return &b->Routing();
  if (auto* r = dynamic_cast<MyRadioButton*>(widget)) return &r->Routing();
  if (auto* c = dynamic_cast<MyCheckBox*>(widget)) return &c->Routing();
  return nullptr;
}

}  // namespace kvl
