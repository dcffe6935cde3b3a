#pragma once
// What the window program runs behind its main window: the settings file, the port (the
// remembered one, or the built-in virtual writer's COM1 with --virtual), the worker with
// start-up and detection, and saving the port when the window goes away.
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/writer_session.h"
#include "platform/clock.h"
#include "platform/settings_file.h"
#include "sim/virtual_writer.h"

namespace kvl::cli {

class VirtualLine;

class WindowRun final : public OperationStarter {
 public:
  // With KVLWRITER_TRACE=FILE every byte crossing the port is recorded there.
  // Takes --virtual out of the arguments. With it the window runs on the virtual writer:
  // start-up probes COM1, which leads to it, and the remembered port is neither read nor
  // written, so the user's settings stay as they were.
  WindowRun(int& argc, char** argv, Station& station, Controls& controls, Operator& op);
  ~WindowRun() override;

  // Start-up, once the window exists (its listener timer already runs).
  void Start(MainWindow& window);
  // The window is going away: saves the checked port (not in virtual mode) and stops the
  // worker. Requests after this do nothing.
  void Finish(const Controls& controls);

  // OperationStarter, forwarded to the worker while it runs.
  void StartOperation(std::uint8_t code) override;
  void DetectWriter(const std::string& portName) override;
  void StartListener() override;

  // The built-in virtual writer in virtual mode, else null.
  VirtualWriter* VirtualWriterInUse();

 private:
  SettingsFile settings_;
  RealClock clock_;
  std::unique_ptr<PortOpener> posixOpener_;
  std::unique_ptr<VirtualLine> virtualLine_;
  std::unique_ptr<PortOpener> tracingOpener_;  // KVLWRITER_TRACE
  std::unique_ptr<WriterSession> session_;
  bool virtualMode_ = false;
};

}  // namespace kvl::cli
