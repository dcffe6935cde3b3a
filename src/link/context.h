#pragma once
// What an operation works with: the station's state, the link to the writer, the window's
// controls, the person, and the few window services that operations call back into.
#include <functional>

#include "link/link.h"
#include "station/controls.h"
#include "station/operator.h"
#include "station/station.h"

namespace kvl {

// Services of the main window that run on behalf of the core. The front end fills them;
// an empty function does nothing.
struct WindowHooks {
  // Copy the option controls into the command block (signature, chip type, data format,
  // voltages, automatic steps, switches, counter maximum, checksum).
  std::function<void()> RefreshCommandBlock;
  // The cursor follows BusyFlag: the wait cursor while it is set.
  std::function<void()> UpdateCursor;
  // Lock (true) or release (false) clicks on the memory-view choice buttons 165, 166, 167.
  std::function<void(bool)> LockCodeViewClicks;
  // Select the chip type by its button id (114 OTP, 115 MTP), exactly as the operator's
  // click does: the enable rules of the window follow.
  std::function<void(int)> SelectChipType;
};

struct Context {
  Station& station;
  Link& link;
  Controls& controls;
  Operator& op;
  WindowHooks hooks;

  void RefreshCommandBlock() const {
    if (hooks.RefreshCommandBlock) hooks.RefreshCommandBlock();
  }
};

}  // namespace kvl
