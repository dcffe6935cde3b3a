// kvlwriter: the desktop control program of the serial device programmer.
#include <iostream>

#include "app/window_run.h"
#include "gui/program_info.h"
#include "gui/programmer_app.h"
#include "gui/window_program.h"

namespace {

// The window until it ends: start-up on the remembered port or, with --virtual, on the
// built-in virtual writer; the port is saved when the window has ended.
int RunWindow(kvl::CProgrammerApp& app, int& argc, char** argv) {
  kvl::WindowProgram program(kvl::TakeArgument(argc, argv, "--virtual"));
  if (kvl::VirtualLine* line = program.Line()) {
    std::cerr << "kvlwriter: virtual writer on " << line->DevicePath() << " as "
              << kvl::VirtualLine::kPortName << std::endl;
  } else if (!program.VirtualFailure().empty()) {
    std::cerr << "kvlwriter: the virtual writer could not start (" << program.VirtualFailure()
              << "); using the real ports" << std::endl;
  }
  const int status = app.Run(program.Window());
  program.Close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the application object, which needs a display.
  if (kvl::AnswerInfoRequest(argc, argv)) return 0;
  kvl::CProgrammerApp app(argc, argv);
  return RunWindow(app, argc, argv);
}
