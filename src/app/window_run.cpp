/*
 * Runs the worker behind a window program. The constructor loads the settings and sets up the real
 * port opener. UseLine can swap in another opener and port, and Start wraps that opener for
 * tracing, builds the session and runs start-up. Finish saves the port and stops the session, and
 * the forwarders pass requests on only while a session exists.
 */
#include "app/window_run.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/startup.h"
#include "app/window_hooks.h"
#include "link/trace_log.h"

namespace kvl {

// Compacts argv in place and keeps argv[0]. Example: {"prog","--x","a","--x"} with flag "--x"
// becomes argc 2, {"prog","a",nullptr}, and the result is true.
bool TakeArgument(int& argc, char** argv, const char* flag) {
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) {
      found = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  // kept never exceeds the original argc, so this slot lies inside the array the caller passed.
  argv[argc] = nullptr;
  return found;
}

WindowRun::WindowRun(Station& station, Controls& controls, Operator& op)
    : station_(station), controls_(controls), op_(op), settings_(SettingsFile::DefaultPath()) {
  settings_.Load();
  posixOpener_ = std::make_unique<PosixPortOpener>(&settings_);
  opener_ = posixOpener_.get();
}

// The session goes first, so its worker stops while the settings, clock and openers it uses still
// exist.
WindowRun::~WindowRun() { session_.reset(); }

void WindowRun::UseLine(PortOpener& opener, std::string portName) {
  opener_ = &opener;
  linePort_ = std::move(portName);
}

void WindowRun::Start(MainWindow& window) {
  PortOpener* opener = opener_;
  // An empty KVLWRITER_TRACE counts as unset; if the trace cannot be opened, a note goes to
  // standard error and the untraced opener is used.
  if (const char* trace = std::getenv("KVLWRITER_TRACE"); trace != nullptr && *trace != '\0') {
    std::string why;
    tracingOpener_ = TracingOpenerFor(trace, *opener_, &why);
    if (tracingOpener_) {
      opener = tracingOpener_.get();
    } else {
      std::cerr << "kvlwriter: no trace (" << why << ")" << std::endl;
    }
  }
  session_ = std::make_unique<WriterSession>(station_, controls_, op_, clock_, *opener);
  session_->SetHooks(MakeWindowHooks(window));
  // A line port takes the place of the remembered one.
  session_->Startup(linePort_.empty() ? RememberedPort(settings_) : linePort_);
}

void WindowRun::Finish(const Controls& controls) {
  if (linePort_.empty()) SavePortSetting(settings_, controls);
  // A transfer still running stops at its next abort check instead of holding up the exit.
  if (session_) session_->context().station.AbortRequested = true;
  session_.reset();
}

void WindowRun::StartOperation(std::uint8_t code) {
  if (session_) session_->StartOperation(code);
}

void WindowRun::DetectWriter(const std::string& portName) {
  if (session_) session_->DetectWriter(portName);
}

void WindowRun::StartListener() {
  if (session_) session_->StartListener();
}

// True before Start and after Finish, when there is no session.
bool WindowRun::Idle() const { return session_ == nullptr || session_->Idle(); }

}  // namespace kvl
