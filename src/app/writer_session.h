#pragma once
// The core behind the main window: one worker thread that runs operations, writer detection
// and reset-listener runs one at a time, and the start-up that probes the remembered port.
// The window's dispatcher reaches it as its OperationStarter; the command line drives it
// directly.
#include <mutex>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "config/read_configuration.h"
#include "link/context.h"
#include "ops/worker.h"
#include "platform/clock.h"
#include "platform/port_names.h"

namespace kvl {

class WriterSession : public OperationStarter {
 public:
  WriterSession(Station& station, Controls& controls, Operator& op, Clock& clock,
                PortOpener& opener);
  ~WriterSession() override;

  // The window services the core calls back into. Set before Startup.
  void SetHooks(WindowHooks hooks) { ctx_.hooks = std::move(hooks); }

  // Start-up: the steps before detection at once, then on the worker the probe of port
  // ("COM1".."COM4" or a device path; empty = none: the operator is asked to click a port),
  // the option display and the remaining steps. The caller starts its listener timer first.
  void Startup(const std::string& port);

  // OperationStarter.
  void StartOperation(std::uint8_t code) override;
  void DetectWriter(const std::string& portName) override;
  void StartListener() override;

  // Blocks until the worker has nothing to do (the command line and tests).
  void WaitIdle() { worker_.WaitIdle(); }
  // True when no job runs and none waits.
  bool Idle() const { return worker_.Idle(); }

  // The configuration of the last successful read, if any.
  std::optional<WriterConfiguration> LastConfiguration() const;

  Context& context() { return ctx_; }

 private:
  void ReadAndKeepConfiguration();
  void Refuse();

  Link link_;
  Context ctx_;
  PortOpener& opener_;
  mutable std::mutex configMutex_;
  std::optional<WriterConfiguration> lastConfiguration_;
  Worker worker_;  // last: its thread ends before anything it uses goes away
};

}  // namespace kvl
