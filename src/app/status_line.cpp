// Status line colour, abort zone and link label colour.
#include "app/status_line.h"

#include "app/main_window.h"
#include "station/control_ids.h"

namespace kvl {

// All four comparisons are strict. Example: with left 10, only x from 11 to 149 counts, and y must
// lie strictly between top and bottom.
bool InAbortZone(int x, int y, const PixelRect& formattingRect) {
  return x > formattingRect.left && x < formattingRect.left + kAbortZoneWidth &&
         y > formattingRect.top && y < formattingRect.bottom;
}

// A release on the right or bottom edge (x == width, y == height) is also outside.
bool ReleasedInside(int x, int y, int width, int height) {
  return x > 0 && x < width && y > 0 && y < height;
}

Rgb StatusLineColour(bool linkFailed) {
  return linkFailed ? kStatusFailedColour : kStatusOkColour;
}

// The status line and link label colours are worked out on each call from live state; other ids
// use their control spec, and an id with no spec gets no colour.
std::optional<Rgb> MainWindow::TextColour(int id) const {
  if (id == id::kStatusLine) return StatusLineColour(station_.LinkFailed.load());
  if (id == id::kLinkLabel) return linkLabelPressed_ ? kLinkPressedColour : kLinkColour;
  const ControlSpec* spec = FindControl(id);
  return spec == nullptr ? std::nullopt : spec->colour;
}

}  // namespace kvl
