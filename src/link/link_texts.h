/*
 * Holds the status and message-box texts the link shows as constants, with one builder that puts
 * the port's name into the port-lost text.
 */
#pragma once
// The link's operator-visible texts.
#include <string>

namespace kvl::text {

inline constexpr const char* kWriterBusy = "编程器连接错误,编程器可能正忙,请稍候再试!";
inline constexpr const char* kWriterBusyDsr = "编程器连接错误! 编程器可能正忙,请稍候再试!";
inline constexpr const char* kWriterLocked = "编程器已被锁定,请先解除锁定状态!";
inline constexpr const char* kPortRefused = "读取串口错误,该端口可能不存在或被其它软件占用!";
inline constexpr const char* kPortRefusedCaption = "警告";
inline constexpr const char* kPortHardwareError = "连接烧写器端口硬件错误!";
inline constexpr const char* kRangeTooLarge = "指定的缓冲区不足以容纳要读取的数据,操作将中止!";
inline constexpr const char* kDataReadError = "读取数据错误";
inline constexpr const char* kVoltageFault =
    "检测到Vdd或Vpp错误!请检查烧写适配座或\n芯片引脚或PCB板是否有短路故障!";
inline constexpr const char* kVoltageFaultCaption = "警  告";
inline constexpr const char* kVoltageFaultStatus = "编程电压错误,编程失败";

// A port that stopped answering (an unplugged adapter, a closed peer).
inline std::string PortLost(const std::string& portName) {
  // Built when the loss is noticed, so it names the port as it was then; Link::MarkPortLost passes
  // "?" when there is no port.
  return "串口 " + portName + " 已无响应(设备可能已拔出),请检查编程器连接后重新点击COM端口!";
}

}  // namespace kvl::text
