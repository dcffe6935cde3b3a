#pragma once
// CMygrp: the group boxes of the main window. The window gives each its caption colour;
// only the caption is drawn in it, the group's children keep their own colours.
#include <QColor>
#include <QGroupBox>

namespace kvl {

class CMygrp : public QGroupBox {
 public:
  CMygrp(int id, const char* windowClass, QWidget* parent);

  void SetCaptionColour(const QColor& colour);
  QColor CaptionColour() const { return captionColour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor captionColour_;
};

}  // namespace kvl
