// kvlwriter: the desktop control program of the serial device programmer.
#include <cstring>
#include <iostream>
#include <memory>

#include "app/window_run.h"
#include "gui/programmer_app.h"
#include "gui/qt_operator.h"
#include "sim/virtual_line.h"

namespace {

constexpr const char* kHelp =
    "用法: kvlwriter [选项]\n"
    "KVL-V2.0A 编程器控制程序 (窗口)。\n"
    "\n"
    "选项:\n"
    "  --virtual          在内置虚拟编程器上运行: COM1 接到虚拟编程器, 端口设置不读也不保存\n"
    "  -h, --help         显示本帮助, 不打开窗口\n"
    "  -platform NAME     Qt 平台插件 (例如 offscreen), 以及 Qt 的其它标准选项\n"
    "\n"
    "环境变量:\n"
    "  KVLWRITER_COM1..KVLWRITER_COM4  端口 COM1..COM4 对应的设备 (例如 /dev/ttyUSB0)\n"
    "  KVLWRITER_CONFIG_DIR            设置文件所在的文件夹\n"
    "\n"
    "命令行程序: kvlwriter-cli --help\n";

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

// The program behind the window: start-up on the remembered port (or, with --virtual, on
// the built-in virtual writer), the worker, and the port saved when the window has ended.
int RunWindow(kvl::CProgrammerApp& app, int& argc, char** argv) {
  const bool virtualMode = kvl::TakeArgument(argc, argv, "--virtual");
  kvl::Station station;
  kvl::Panel panel;
  kvl::QtOperator op(panel);
  kvl::WindowRun run(station, panel, op);
  std::unique_ptr<kvl::VirtualLine> line;
  if (virtualMode) {
    std::string why;
    line = kvl::VirtualLine::Start(run.Ports(), &why);
    if (line) {
      run.UseLine(*line, kvl::VirtualLine::kPortName);
      std::cerr << "kvlwriter: virtual writer on " << line->DevicePath() << " as "
                << kvl::VirtualLine::kPortName << std::endl;
    } else {
      std::cerr << "kvlwriter: the virtual writer could not start (" << why
                << "); using the real ports" << std::endl;
    }
  }

  auto window = kvl::BuildMainWindow(station, panel, op, run);
  op.SetOwner(window.get());
  run.Start(window->Window());
  int status = app.Run(*window);
  op.Close();
  run.Finish(panel);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the application object, which needs a display.
  if (AsksForHelp(argc, argv)) {
    std::cout << kHelp;
    return 0;
  }
  kvl::CProgrammerApp app(argc, argv);
  return RunWindow(app, argc, argv);
}
