/*
 * Scans the command-line arguments for a help or version request and answers the first one found
 * on standard output, before any window exists.
 */
#include "gui/program_info.h"

#include <cstdio>
#include <string_view>

#include "kvl_version.h"

namespace kvl {
namespace {

constexpr const char* kUsage =
    "用法: kvlwriter [选项]\n"
    "KVL-V2.0A 编程器控制程序 (窗口), 用于三星 S3C/S3P/S3F 4 位和 8 位单片机 (串行 MTP 和 OTP)。\n"
    "\n"
    "选项:\n"
    "  --virtual          在内置虚拟编程器上运行: COM1 接到虚拟编程器, 端口设置不读也不保存\n"
    "  -h, --help         显示本帮助, 不打开窗口\n"
    "  --version          显示版本, 不打开窗口\n"
    "  -platform NAME     Qt 平台插件 (例如 offscreen), 以及 Qt 的其它标准选项\n"
    "\n"
    "环境变量:\n"
    "  KVLWRITER_COM1..KVLWRITER_COM4  端口 COM1..COM4 对应的设备 (例如 /dev/ttyUSB0)\n"
    "  KVLWRITER_CONFIG_DIR            设置文件 kvlwriter.ini 所在的文件夹\n"
    "  KVLWRITER_TRACE                 把经过端口的每个字节记录到这个文件\n"
    "\n"
    "命令行程序: kvlwriter-cli --help\n";

}  // namespace

bool AnswerInfoRequest(int argc, char** argv) {
  // Starts at 1 to skip the program name; the first matching argument wins, so "--version --help"
  // prints only the version.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (arg == "--version") {
      std::printf("kvlwriter %s\n", KVL_VERSION);
      return true;
    }
  }
  return false;
}

}  // namespace kvl
