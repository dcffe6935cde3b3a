#pragma once
// CMybtn: every push button, radio button and check box of the main window. A click counts
// only when the mouse is released strictly inside the button; Enter and F2..F12 are routed
// to the main window on key release; push buttons never become the dialog's default button.
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "gui/control_host.h"

namespace kvl {

// The routing shared by the three button kinds, kept apart from the widgets so that each
// kind only forwards its events.
class ButtonRouting {
 public:
  ButtonRouting(ControlHost& host, int id, int parentId)
      : host_(host), id_(id), parentId_(parentId) {}

  // Button down: false when the press is to be swallowed (click lock of 165, 166, 167).
  bool Press();
  // Button up, after the default handling: sends the click when released strictly inside.
  void Release(int x, int y, int w, int h);
  // Key up, after the default handling: Enter and F2..F12.
  void KeyRelease(int qtKey);

 private:
  ControlHost& host_;
  int id_;
  int parentId_;
  bool pressed_ = false;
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
  void keyReleaseEvent(QKeyEvent* event) override {
    Base::keyReleaseEvent(event);
    if (event->isAutoRepeat()) return;
    routing_.KeyRelease(event->key());
  }
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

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
// only when the operator clicks them; setting one from the Panel touches no other.
class MyRadioButton : public CMybtn<QRadioButton> {
 public:
  MyRadioButton(ControlHost& host, int id, int parentId, QWidget* parent);

 protected:
  void nextCheckState() override;
};

using MyCheckBox = CMybtn<QCheckBox>;

// The routing of a button widget made by the builder, or null for other widgets.
ButtonRouting* RoutingOf(QWidget* widget);

}  // namespace kvl
