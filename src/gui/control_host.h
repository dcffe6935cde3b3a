#pragma once
// What the custom controls need from the main window: its private messages, the click lock
// of the memory-view choice buttons, the text colours that follow state, and the greeting
// box. The main window dialog implements it; the controls never see the Panel.
#include <optional>

#include "app/panel.h"
#include "app/window_messages.h"

namespace kvl {

class ControlHost {
 public:
  virtual ~ControlHost() = default;
  // Sends one private message to the main window, synchronously; returns its result.
  virtual int Send(WindowMessage message, int wParam, int lParam) = 0;
  // True when a press on id is to be swallowed (the memory-view choice buttons while
  // locked by the worker or by Enter on them).
  virtual bool ClickLocked(int id) const = 0;
  // The colour a control's text is to be drawn in now (status line, link label), if any.
  virtual std::optional<Rgb> TextColour(int id) const = 0;
  // The greeting box (double-click on the checksum box).
  virtual void ShowGreeting() = 0;
};

// The property every control widget carries: its control id.
inline constexpr char kControlIdProperty[] = "kvlControlId";
// The property naming the control's window class ("CMybtn", "CMyedit", ...).
inline constexpr char kControlClassProperty[] = "kvlControlClass";

// True when a point lies strictly inside a w x h client rectangle: a point on the left or
// top edge, or on or beyond the right or bottom edge, is outside.
inline bool StrictlyInside(int x, int y, int w, int h) { return x > 0 && y > 0 && x < w && y < h; }

}  // namespace kvl
