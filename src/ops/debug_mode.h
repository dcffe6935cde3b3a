#pragma once
// Debug mode: the "调试模式" check box. While it counts, the PC's code buffer stands in for
// the writer's programmer memory, and download, verify, chip copy and auto-programming take
// their PC-side forms. Read when the operation runs, like every other option.
#include "link/context.h"
#include "station/control_ids.h"

namespace kvl {

inline bool DebugMode(const Context& ctx) { return ctx.controls.Counts(id::kDebugMode); }

}  // namespace kvl
