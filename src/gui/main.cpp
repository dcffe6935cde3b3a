// kvlwriter: the desktop control program of the serial device programmer.
#include <iostream>
#include <memory>

#include "app/window_run.h"
#include "gui/program_info.h"
#include "gui/programmer_app.h"
#include "gui/qt_operator.h"
#include "sim/virtual_line.h"

namespace {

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
  // The virtual writer's line ignores the mapping: it is offered for the real ports only.
  if (!line) window->SetPortMap(&run.PortMapping());
  run.Start(window->Window());
  int status = app.Run(*window);
  op.Close();
  run.Finish(panel);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the application object, which needs a display.
  if (kvl::AnswerInfoRequest(argc, argv)) return 0;
  kvl::CProgrammerApp app(argc, argv);
  return RunWindow(app, argc, argv);
}
