#pragma once
// Texts of start-up and writer detection.
namespace kvl::text {

inline constexpr const char* kDetecting = "初始化KVL-V2.0A,请稍候......";
// Followed by the port name, e.g. "COM2".
inline constexpr const char* kWriterDetectedOn = "OK, 已检测到 KVL-V2.0A 连接在端口 ";

}  // namespace kvl::text
