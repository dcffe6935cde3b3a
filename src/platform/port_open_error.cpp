/*
 * Chooses the operator's message by errno, grouping the errnos that share a remedy and falling
 * back to strerror for the rest.
 */
#include "platform/port_open_error.h"

#include <cerrno>
#include <cstring>

namespace kvl {

std::string PortOpenError(const std::string& name, const std::string& devicePath, int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "无权打开串口 " + devicePath +
             ",请将当前用户加入 dialout 组(sudo usermod -aG dialout $USER)后重新登录";
    case ENOENT:
    case ENODEV:
    case ENXIO: {
      std::string text = "串口设备 " + devicePath + " 不存在";
      if (name != devicePath) {
        // A COMn name: say which setting leads there and how to lead it elsewhere.
        text += "(" + name + " 对应此设备,可在设置文件的 [ports] 段或环境变量 KVLWRITER_" + name +
                " 中改为其它设备,如 /dev/ttyUSB0)";
      }
      return text;
    }
    case EBUSY:
    // A non-blocking lock held by another program fails with EWOULDBLOCK, so that case reads as
    // busy too.
    case EWOULDBLOCK:
      return "串口 " + devicePath + " 正被其它软件占用,请关闭该软件后再试";
    case ENOTTY:
    // ENOTTY comes from a file that is not a terminal, and EISDIR from a folder given as the path.
    case EISDIR:
      return devicePath + " 不是串口设备";
    default:
      return "无法打开串口 " + devicePath + ": " + std::strerror(error);
  }
}

}  // namespace kvl
