#pragma once
// The program behind the window, built the one way the kvlwriter program and its end-to-end
// tests build it: the station, the Panel, the Qt operator, the run with its worker and
// start-up, with --virtual the built-in virtual writer as COM1, and the main window with
// start-up begun.
#include <memory>
#include <string>

#include "app/panel.h"
#include "app/window_run.h"
#include "gui/programmer_dlg.h"
#include "gui/qt_operator.h"
#include "sim/virtual_line.h"
#include "station/station.h"

namespace kvl {

class WindowProgram {
 public:
  // virtualWriter: start-up on the built-in virtual writer instead of the remembered port;
  // when it cannot start, the real ports are used and VirtualFailure() says why.
  explicit WindowProgram(bool virtualWriter);
  ~WindowProgram();  // Close()
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // The window ends: the operator's dialogs close, the port is saved, the worker stops.
  // Idempotent.
  void Close();

  CProgrammerDlg& Window() { return *window_; }
  // Null unless the virtual writer runs.
  VirtualLine* Line() { return line_.get(); }
  const std::string& VirtualFailure() const { return virtualFailure_; }

  Station station;
  Panel panel;
  QtOperator op{panel};
  WindowRun run{station, panel, op};

 private:
  std::unique_ptr<VirtualLine> line_;
  std::string virtualFailure_;
  std::unique_ptr<CProgrammerDlg> window_;
  bool closed_ = false;
};

}  // namespace kvl
