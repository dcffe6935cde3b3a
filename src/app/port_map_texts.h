#pragma once
// Texts of the port mapping dialog and the start-up search for the writer.
namespace kvl::text {

inline constexpr const char* kPortMapMenuItem = "端口映射...";
inline constexpr const char* kPortMapTitle = "端口映射";
inline constexpr const char* kPortMapHeading = "请为各COM端口选择对应的串口设备:";
inline constexpr const char* kPortMapNote = "确定后立即生效: 下次点击端口按钮即使用新的设备。";
// Followed by the port's own device, e.g. "/dev/ttyS0".
inline constexpr const char* kPortMapDefault = "(默认) ";
// After a mapped device that is not present now.
inline constexpr const char* kPortMapAbsent = " (未找到该设备)";
// Before the variable's name; then ": " and the device.
inline constexpr const char* kPortMapByEnvironment = "由环境变量指定 ";
inline constexpr const char* kPortMapSaveFailedCaption = "警告";
// Followed by the settings file's path.
inline constexpr const char* kPortMapSaveFailed = "端口映射未能保存到文件 ";

inline constexpr const char* kSearchingWriter = "未记住端口,正在查找编程器,请稍候......";

}  // namespace kvl::text
