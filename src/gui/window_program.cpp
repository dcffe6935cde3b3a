#include "gui/window_program.h"

#include "gui/programmer_app.h"

namespace kvl {

WindowProgram::WindowProgram(bool virtualWriter) {
  if (virtualWriter) {
    line_ = VirtualLine::Start(run.Ports(), &virtualFailure_);
    if (line_) run.UseLine(*line_, VirtualLine::kPortName);
  }
  window_ = BuildMainWindow(station, panel, op, run);
  op.SetOwner(window_.get());
  // The virtual writer's line ignores the mapping: it is offered for the real ports only.
  if (!line_) window_->SetPortMap(&run.PortMapping());
  run.Start(window_->Window());
}

WindowProgram::~WindowProgram() { Close(); }

void WindowProgram::Close() {
  if (closed_) return;
  closed_ = true;
  op.Close();
  window_->close();
  run.Finish(panel);
}

}  // namespace kvl
