#include "gui/window_fonts.h"

#include <QFontMetrics>

namespace kvl {
namespace {

// Windows rounds a*b/c to the nearest integer.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

}  // namespace

QFont FontFor(FontRole role) {
  const FontSpec& spec = FontOf(role);
  QFont font(QString::fromLatin1(kWindowFontFamily));
  font.setPixelSize(spec.height);
  font.setWeight(static_cast<QFont::Weight>(spec.weight));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  // A narrower average width than the face's own (measured on Latin letters, as the
  // width is meant) is met by condensing it.
  int natural = DialogBaseUnits(font).width();
  if (natural > 0 && spec.width * 100 < natural * 90) {
    font.setStretch(spec.width * 100 / natural);
  }
  return font;
}

QFont TemplateFont() {
  QFont font(QString::fromLatin1(kWindowFontFamily));
  font.setPixelSize(11);
  return font;
}

QSize DialogBaseUnits(const QFont& font) {
  QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  int cx = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  return {cx, metrics.height()};
}

QSize DialogUnitsToPixels(int w, int h, const QSize& baseUnits) {
  return {MulDiv(w, baseUnits.width(), 4), MulDiv(h, baseUnits.height(), 8)};
}

}  // namespace kvl
