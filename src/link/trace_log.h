#pragma once
// The trace file: one line per event, "SECONDS PORT EVENT", the time monotonic from the
// opening of the log (microseconds), shared by every port a program opens.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "platform/port_names.h"

namespace kvl {

class TraceLog {
 public:
  // path "-" is standard error. Null when the file cannot be written; error says why.
  // Without a clock the log keeps real time of its own, so that it may outlive whatever
  // opened it (ports hold on to it until they close).
  static std::shared_ptr<TraceLog> Open(const std::string& path, std::string* error,
                                        const Clock* clock = nullptr);
  ~TraceLog();
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Writes one line, stamped, and flushes it, so a trace survives a crash.
  void Write(const std::string& port, const std::string& event);

 private:
  TraceLog(std::FILE* file, bool own, const Clock* clock);

  std::mutex mutex_;
  std::FILE* file_;
  bool own_;
  RealClock realClock_;
  const Clock& clock_;
  std::chrono::microseconds origin_;
};

// Opens ports through another opener and wraps each in a TracingPort writing to the log;
// the opening itself (and why it failed) is recorded too.
class TracingOpener final : public PortOpener {
 public:
  TracingOpener(PortOpener& inner, std::shared_ptr<TraceLog> log)
      : inner_(inner), log_(std::move(log)) {}
  std::unique_ptr<SerialPort> Open(const std::string& portName, std::string* error) override;

 private:
  PortOpener& inner_;
  std::shared_ptr<TraceLog> log_;
};

// The front ends' switch: with a path (not empty) an opener that traces through inner into
// that file, else null. Null with error set when the file cannot be written.
std::unique_ptr<PortOpener> TracingOpenerFor(const std::string& path, PortOpener& inner,
                                             std::string* error);

}  // namespace kvl
