// kvlwriter: the desktop control program of the serial device programmer.
#include "cli/window_run.h"
#include "gui/program_info.h"
#include "gui/programmer_app.h"
#include "gui/qt_operator.h"

namespace {

// The program behind the window: start-up on the remembered port (or, with --virtual, on
// the built-in virtual writer), the worker, and the port saved when the window has ended.
int RunWindow(kvl::CProgrammerApp& app, int& argc, char** argv) {
  kvl::Station station;
  kvl::Panel panel;
  kvl::QtOperator op(panel);
  kvl::cli::WindowRun run(argc, argv, station, panel, op);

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
  if (kvl::AnswerInfoRequest(argc, argv)) return 0;
  kvl::CProgrammerApp app(argc, argv);
  return RunWindow(app, argc, argv);
}
