#pragma once
// CMystatic: the labels of the main window. The link label 156 turns red while pressed,
// keeps the mouse until released, and opens its page only when released strictly inside.
#include <QLabel>

#include "gui/control_host.h"

namespace kvl {

class CMystatic : public QLabel {
 public:
  CMystatic(ControlHost& host, int id, QWidget* parent);

  // Paints the link label in the colour the window gives it now (red while pressed).
  void UpdateLinkColour();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool IsLink() const;

  ControlHost& host_;
  int id_;
};

}  // namespace kvl
