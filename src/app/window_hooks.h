#pragma once
// The window services that operations call back into, wired to one main window.
#include "app/main_window.h"
#include "link/context.h"

namespace kvl {

// RefreshCommandBlock, UpdateCursor, LockCodeViewClicks and SelectChipType of window. The
// window must outlive every Context that holds the hooks.
WindowHooks MakeWindowHooks(MainWindow& window);

}  // namespace kvl
