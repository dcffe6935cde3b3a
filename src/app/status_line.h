#pragma once
// The status line's colour and abort zone, the link label's colour, and where a released
// click counts: pure rules the view applies to its own geometry.
#include "app/panel.h"

namespace kvl {

inline constexpr Rgb kStatusOkColour{0, 0, 255};
inline constexpr Rgb kStatusFailedColour{255, 0, 0};
inline constexpr Rgb kLinkColour{0, 0, 255};
inline constexpr Rgb kLinkPressedColour{255, 0, 0};

// Width of the abort zone at the left end of the status line, in pixels.
inline constexpr int kAbortZoneWidth = 140;

// True when (x, y) lies in the abort zone of the status line's formatting rectangle: x
// strictly between its left edge and left edge + 140, y strictly between top and bottom.
bool InAbortZone(int x, int y, const PixelRect& formattingRect);

// True when a release at (x, y), in the control's client coordinates, lies strictly inside
// its width x height client rectangle (a point on the left or top edge does not count).
bool ReleasedInside(int x, int y, int width, int height);

// Red while the last step failed, blue otherwise.
Rgb StatusLineColour(bool linkFailed);

}  // namespace kvl
