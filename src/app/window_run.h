#pragma once
// What a window program runs behind its main window: the settings file, the ports (the
// remembered one, or a line the front end leads start-up to, such as the built-in virtual
// writer), the worker with start-up and detection, and saving the port when the window goes
// away. The front end hands the line in, so this layer knows nothing of where it leads.
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/writer_session.h"
#include "platform/clock.h"
#include "platform/port_names.h"
#include "platform/settings_file.h"

namespace kvl {

// Removes every occurrence of flag from argv; true when there was one.
bool TakeArgument(int& argc, char** argv, const char* flag);

class WindowRun final : public OperationStarter {
 public:
  // Reads the settings file. Until UseLine, the window reaches the real ports, named as the
  // settings file and the environment map them.
  WindowRun(Station& station, Controls& controls, Operator& op);
  ~WindowRun() override;

  // The real ports.
  PortOpener& Ports() { return *posixOpener_; }
  // Leads the window's ports through opener instead, and start-up to portName; the
  // remembered port is neither read nor written, so the user's settings stay as they were.
  // Call before Start; opener must outlive Finish.
  void UseLine(PortOpener& opener, std::string portName);

  // Start-up, once the window exists (its listener timer already runs). With
  // KVLWRITER_TRACE=FILE every byte crossing the port is recorded there.
  void Start(MainWindow& window);
  // The window is going away: saves the checked port (unless a line is in use) and stops
  // the worker. Requests after this do nothing.
  void Finish(const Controls& controls);

  // OperationStarter, forwarded to the worker while it runs.
  void StartOperation(std::uint8_t code) override;
  void DetectWriter(const std::string& portName) override;
  void StartListener() override;

  // True when the worker has nothing to do (tests wait for this instead of blocking the
  // window's thread, which the running job may need).
  bool Idle() const;

 private:
  Station& station_;
  Controls& controls_;
  Operator& op_;
  SettingsFile settings_;
  RealClock clock_;
  std::unique_ptr<PortOpener> posixOpener_;
  PortOpener* opener_;
  std::unique_ptr<PortOpener> tracingOpener_;  // KVLWRITER_TRACE
  std::string linePort_;  // the port start-up probes when a line is in use
  std::unique_ptr<WriterSession> session_;
};

}  // namespace kvl
