#pragma once
// The fonts of the main window, and the dialog units of its template. "MS Shell Dlg" is
// replaced by WenQuanYi Micro Hei, a CJK font Debian ships, at the given pixel sizes.
#include <QFont>
#include <QSize>

#include "app/panel.h"

namespace kvl {

inline constexpr char kWindowFontFamily[] = "WenQuanYi Micro Hei";

// The font of a control role (base, value, link, list) at the pixel height, width and
// weight the control table gives it; the default face is the same CJK face.
QFont FontFor(FontRole role);

// The template's own font (8 points at 96 dots per inch), which sets its dialog units.
QFont TemplateFont();

// Pixels per 4 horizontal and per 8 vertical dialog units, measured the way Windows does:
// the average width of the 52 Latin letters, and the font's line height.
QSize DialogBaseUnits(const QFont& font);

// The client size of a template of w x h dialog units.
QSize DialogUnitsToPixels(int w, int h, const QSize& baseUnits);

}  // namespace kvl
