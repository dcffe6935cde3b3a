#pragma once
// One run of the reset listener: a short look at the port for the writer's unprompted
// announcement "KVL20ARESET" after it restarted.
#include <functional>

#include "link/context.h"

namespace kvl {

inline constexpr const char* kResetAnnouncement = "KVL20ARESET";
// What the status line says once the writer has announced a restart.
inline constexpr const char* kResetNoticeText =
    "OK,检测到 KVL-V2.0A 已复位!请点击[下载文件代码]按钮以刷新编程器内存代码";

// Reads the port for about 50 ms. On the announcement it marks the writer found, erases the
// code buffer, tells the operator to download again, refreshes the command block and calls
// readConfiguration. Any other bytes are dropped and LinkFailed keeps its value. A port that
// refuses its queues is closed.
void RunResetListener(Context& ctx, const std::function<void()>& readConfiguration);

}  // namespace kvl
