/*
 * Builds the chain of port openers behind the window program and hands the last one to a
 * WriterSession. The POSIX opener comes first; a virtual line replaces it when --virtual is given
 * and the line starts; a tracing opener then wraps the chosen one when KVLWRITER_TRACE is set and
 * not empty. The constructor loads the settings file, Start installs the window hooks and runs
 * start-up, and Finish saves the port, raises the abort flag and destroys the session, after which
 * every forwarding method returns without doing anything.
 */
#include "cli/window_run.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/startup.h"
#include "app/window_hooks.h"
#include "cli/virtual_line.h"
#include "link/trace_log.h"

namespace kvl::cli {
namespace {

// Removes every "--virtual" from argv; true when there was one.
bool TakeFlag(int& argc, char** argv, const char* flag) {
  bool found = false;
  // Kept arguments are packed in place from index 1, so argv[0] stays where it is: {prog,
  // --virtual, x} becomes {prog, x} with argc 2.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) {
      found = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return found;
}

}  // namespace

WindowRun::WindowRun(int& argc, char** argv, Station& station, Controls& controls, Operator& op)
    : settings_(SettingsFile::DefaultPath()) {
  settings_.Load();
  posixOpener_ = std::make_unique<PosixPortOpener>(&settings_);
  PortOpener* opener = posixOpener_.get();
  // When the virtual line fails to start, virtualMode_ stays false, so start-up and Finish use the
  // remembered port as they would without the flag.
  if (TakeFlag(argc, argv, "--virtual")) {
    std::string why;
    virtualLine_ = VirtualLine::Start(*posixOpener_, &why);
    if (virtualLine_) {
      virtualMode_ = true;
      opener = virtualLine_.get();
      std::cerr << "kvlwriter: virtual writer on " << virtualLine_->DevicePath() << " as "
                << VirtualLine::kPortName << std::endl;
    } else {
      std::cerr << "kvlwriter: the virtual writer could not start (" << why
                << "); using the real ports" << std::endl;
    }
  }
  if (const char* trace = std::getenv("KVLWRITER_TRACE"); trace != nullptr && *trace != '\0') {
    std::string why;
    // The tracer wraps whichever opener was chosen above, so with --virtual it records the virtual
    // writer's traffic.
    tracingOpener_ = TracingOpenerFor(trace, *opener, &why);
    if (tracingOpener_) {
      opener = tracingOpener_.get();
    } else {
      std::cerr << "kvlwriter: no trace (" << why << ")" << std::endl;
    }
  }
  session_ = std::make_unique<WriterSession>(station, controls, op, clock_, *opener);
}

// The session is destroyed before the openers and the clock that were passed to its constructor.
WindowRun::~WindowRun() { session_.reset(); }

void WindowRun::Start(MainWindow& window) {
  if (!session_) return;
  session_->SetHooks(MakeWindowHooks(window));
  session_->Startup(virtualMode_ ? VirtualLine::kPortName : RememberedPort(settings_));
}

void WindowRun::Finish(const Controls& controls) {
  if (!virtualMode_) SavePortSetting(settings_, controls);
  // A transfer still running stops at its next abort check instead of holding up the exit.
  if (session_) session_->context().station.AbortRequested = true;
  // Once this reset runs, StartOperation, DetectWriter and StartListener find a null session and
  // return.
  session_.reset();
}

void WindowRun::StartOperation(std::uint8_t code) {
  if (session_) session_->StartOperation(code);
}

void WindowRun::DetectWriter(const std::string& portName) {
  if (session_) session_->DetectWriter(portName);
}

VirtualWriter* WindowRun::VirtualWriterInUse() {
  return virtualLine_ ? &virtualLine_->Writer() : nullptr;
}

void WindowRun::StartListener() {
  if (session_) session_->StartListener();
}

}  // namespace kvl::cli
