/*
 * Builds the hooks whose four callbacks hold the main window by reference and forward each call to
 * the window method of the same purpose.
 */
#include "app/window_hooks.h"

namespace kvl {

WindowHooks MakeWindowHooks(MainWindow& window) {
  WindowHooks hooks;
  hooks.RefreshCommandBlock = [&window] { window.RefreshCommandBlock(); };
  hooks.UpdateCursor = [&window] { window.UpdateCursor(); };
  hooks.LockCodeViewClicks = [&window](bool locked) { window.SetCodeViewClickLock(locked); };
  hooks.SelectChipType = [&window](int chipTypeId) { window.SelectChipType(chipTypeId); };
  return hooks;
}

}  // namespace kvl
