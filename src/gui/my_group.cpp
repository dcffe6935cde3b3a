#include "gui/my_group.h"

#include <QPainter>

#include "gui/control_host.h"

namespace kvl {
namespace {

constexpr int kCaptionLeft = 8;     // where the caption starts on the top line
constexpr int kCaptionPadding = 2;  // the line stops this far before and after it

}  // namespace

CMygrp::CMygrp(int id, const char* windowClass, QWidget* parent) : QGroupBox(parent) {
  setProperty(kControlIdProperty, id);
  setProperty(kControlClassProperty, windowClass);
  setObjectName(QStringLiteral("ctl%1").arg(id));
}

void CMygrp::SetCaptionColour(const QColor& colour) {
  captionColour_ = colour;
  update();
}

// Drawn as Windows group boxes are: an etched frame whose top line runs through the
// middle of the caption. The caption colour is used for the caption only, so it does not
// spread to the children the way a palette colour would.
void CMygrp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  const int lineY = metrics.height() / 2;
  const int w = width() - 2;
  const int h = height() - lineY - 2;
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(0, lineY, w, h);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(1, lineY + 1, w, h);

  const QString caption = title();
  if (caption.isEmpty()) return;
  QRect captionRect(kCaptionLeft - kCaptionPadding, 0,
                    metrics.horizontalAdvance(caption) + 2 * kCaptionPadding, metrics.height());
  painter.fillRect(captionRect, palette().color(QPalette::Window));
  QColor colour = captionColour_.isValid() ? captionColour_ : palette().color(QPalette::WindowText);
  if (!isEnabled()) colour = palette().color(QPalette::Disabled, QPalette::WindowText);
  painter.setPen(colour);
  painter.drawText(captionRect.adjusted(kCaptionPadding, 0, 0, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, caption);
}

}  // namespace kvl
