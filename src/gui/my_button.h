#pragma once
// CMybtn: every push button, radio button and check box of the main window. A click counts
// only when the mouse is released strictly inside the button; Space on a check box or radio
// button counts as a click; Enter and F2..F12 are routed to the main window on key release,
// and only when the key was pressed on the same button; push buttons never become the
// dialog's default button.
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <set>

#include "gui/control_host.h"

namespace kvl {

// The routing shared by the three button kinds, kept apart from the widgets so that each
// kind only forwards its events.
class ButtonRouting {
 public:
  ButtonRouting(ControlHost& host, int id, int parentId)
      : host_(host), id_(id), parentId_(parentId) {}

  int Id() const { return id_; }

  // True when presses are to be swallowed (click lock of 165, 166, 167).
  bool Locked() const;
  // Button down: false when the press is to be swallowed.
  bool Press();
  // Button up, after the default handling: sends the click when released strictly inside.
  void Release(int x, int y, int w, int h);
  // Space has toggled a check box or checked a radio button: the same message as a click.
  void KeyClick();
  // Key down on this button: its release will count.
  void KeyPress(int qtKey);
  // Key up, after the default handling: Enter and F2..F12, when their press came here. A
  // release whose press went elsewhere (the Enter that closed a message box this button
  // opened) is not a new request.
  void KeyRelease(int qtKey);
  // The focus has gone elsewhere: keys pressed here so far no longer count.
  void ForgetKeys() { keysDown_.clear(); }

 private:
  ControlHost& host_;
  int id_;
  int parentId_;
  bool pressed_ = false;
  std::set<int> keysDown_;
};

// The Windows virtual key code of F2..F12, or 0 for any other Qt key.
int HotKeyCode(int qtKey);

// The event handling common to the three kinds. The press may be swallowed; the release
// and the key-up run the default handling first, so a check box or radio button has
// already changed when the message goes out. Any point of the widget hits the button, as
// on Windows buttons, so a release strictly inside always toggles and clicks together.
template <typename Base>
class CMybtn : public Base {
 public:
  CMybtn(ControlHost& host, int id, int parentId, QWidget* parent)
      : Base(parent), routing_(host, id, parentId) {
    this->setProperty(kControlIdProperty, id);
    this->setProperty(kControlClassProperty, "CMybtn");
    this->setObjectName(QStringLiteral("ctl%1").arg(id));
  }
  ButtonRouting& Routing() { return routing_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && !routing_.Press()) {
      event->accept();
      return;
    }
    Base::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Base::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    QPoint p = event->position().toPoint();
    routing_.Release(p.x(), p.y(), this->width(), this->height());
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (!event->isAutoRepeat()) routing_.KeyPress(event->key());
    if (IsPressKey(event->key()) && routing_.Locked()) {
      event->accept();
      return;
    }
    Base::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    // Space releases a button it pressed: the default handling then changes the check.
    const bool keyClick = IsPressKey(event->key()) && !event->isAutoRepeat() &&
                          this->isCheckable() && this->isDown();
    Base::keyReleaseEvent(event);
    if (event->isAutoRepeat()) return;
    if (keyClick) routing_.KeyClick();
    routing_.KeyRelease(event->key());
  }
  void focusOutEvent(QFocusEvent* event) override {
    routing_.ForgetKeys();
    Base::focusOutEvent(event);
  }
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

  // The keys that press a button as a mouse button does.
  static bool IsPressKey(int qtKey) { return qtKey == Qt::Key_Space || qtKey == Qt::Key_Select; }

 private:
  ButtonRouting routing_;
};

class MyPushButton : public CMybtn<QPushButton> {
 public:
  MyPushButton(ControlHost& host, int id, int parentId, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// Radio buttons check themselves and uncheck the other radio buttons of their group box
// only when the operator clicks them (the port buttons not even then: the window checks
// them when it accepts the probe); setting one from the Panel touches no other. The arrow
// keys move the focus to the previous or next radio button of the group, without choosing
// it: Space chooses, as a click does.
class MyRadioButton : public CMybtn<QRadioButton> {
 public:
  MyRadioButton(ControlHost& host, int id, int parentId, QWidget* parent);

 protected:
  void nextCheckState() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The enabled, visible radio buttons of the same group box, in creation order.
  QList<MyRadioButton*> GroupMembers() const;
};

using MyCheckBox = CMybtn<QCheckBox>;

// The routing of a button widget made by the builder, or null for other widgets.
ButtonRouting* RoutingOf(QWidget* widget);

}  // namespace kvl
