/*
 * Makes the link label a press-and-release control. A left press tells the window, captures the
 * mouse and repaints the label in the window's colour. The release reports whether it fell
 * strictly inside, and only a nonzero answer from the window leads to a repaint and the mouse
 * being let go. Other labels keep QLabel's behaviour.
 */
#include "gui/my_static.h"

#include <QMouseEvent>

#include "station/control_ids.h"

namespace kvl {

CMystatic::CMystatic(ControlHost& host, int id, QWidget* parent)
    : QLabel(parent), host_(host), id_(id) {
  setProperty(kControlIdProperty, id);
  setProperty(kControlClassProperty, "CMystatic");
  setObjectName(QStringLiteral("ctl%1").arg(id));
  if (IsLink()) setCursor(Qt::PointingHandCursor);
}

bool CMystatic::IsLink() const { return id_ == id::kLinkLabel; }

void CMystatic::UpdateLinkColour() {
  std::optional<Rgb> colour = host_.TextColour(id_);
  if (!colour) return;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, QColor(colour->r, colour->g, colour->b));
  setPalette(p);
  update();
}

void CMystatic::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (!IsLink() || event->button() != Qt::LeftButton) return;
  host_.Send(WindowMessage::kLinkPress, 0, 0);
  // Grabbing keeps the release coming here even after the pointer has left the label, so an
  // outside release can still be reported.
  grabMouse();
  UpdateLinkColour();
}

// The window opens the link when told the release lies strictly inside the label.
void CMystatic::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (!IsLink() || event->button() != Qt::LeftButton) return;
  QPoint p = event->position().toPoint();
  bool inside = StrictlyInside(p.x(), p.y(), width(), height());
  if (host_.Send(WindowMessage::kLinkRelease, 0, inside ? 1 : 0) == 0) return;
  UpdateLinkColour();
  releaseMouse();
}

}  // namespace kvl
