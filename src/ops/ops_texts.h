#pragma once
// Operator-visible texts of the worker.
namespace kvl::text {

inline constexpr const char* kClickPortFirst = "请点击相应的COM端口以启动编程器连接";
// A request that arrives while another operation or a probe runs is refused with this.
inline constexpr const char* kOperationRefused = "编程器正忙,当前操作尚未完成,请等待其结束后再试!";

}  // namespace kvl::text
