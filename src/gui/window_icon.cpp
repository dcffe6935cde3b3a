/*
 * Renders the built-in SVG into transparent square pixmaps at seven sizes, collected in one QIcon.
 */
#include "gui/window_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "gui/window_icon_svg.h"

namespace kvl {

QIcon WindowIcon() {
  // sizeof counts the array's terminating zero, hence the minus one.
  QSvgRenderer renderer(QByteArray::fromRawData(kWindowIconSvg, sizeof kWindowIconSvg - 1));
  QIcon icon;
  if (!renderer.isValid()) return icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace kvl
