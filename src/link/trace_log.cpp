/*
 * Creates the shared trace log and the opener that wraps each port it opens in a TracingPort. Open
 * picks standard error or a file, the constructor fixes the time origin, and Write stamps each
 * line with the microseconds since that origin and flushes it. TracingOpener records every open or
 * its failure. It then gives the TracingPort a sink that holds the log's shared pointer and the
 * port name, so the log lasts as long as any port still writing to it.
 */
#include "link/trace_log.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "link/tracing_port.h"

namespace kvl {

std::shared_ptr<TraceLog> TraceLog::Open(const std::string& path, std::string* error,
                                         const Clock* clock) {
  // "-" means standard error, which the log does not own and never closes; no header line is
  // written there.
  if (path == "-") return std::shared_ptr<TraceLog>(new TraceLog(stderr, false, clock));
  std::FILE* file = std::fopen(path.c_str(), "we");
  if (file == nullptr) {
    if (error) *error = "cannot write the trace file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  auto log = std::shared_ptr<TraceLog>(new TraceLog(file, true, clock));
  // The header line goes only into a real file.
  std::fputs("# kvlwriter trace: seconds port event (TX to the writer, RX from it)\n", file);
  std::fflush(file);
  return log;
}

TraceLog::TraceLog(std::FILE* file, bool own, const Clock* clock)
    : file_(file), own_(own), clock_(clock ? *clock : realClock_), origin_(clock_.Now()) {}

TraceLog::~TraceLog() {
  if (own_) std::fclose(file_);
}

void TraceLog::Write(const std::string& port, const std::string& event) {
  // The elapsed time is taken before the lock. For example, 2,500,001 µs prints as "2.500001".
  const std::int64_t us = (clock_.Now() - origin_).count();
  std::lock_guard lock(mutex_);
  std::fprintf(file_, "%" PRId64 ".%06" PRId64 " %s %s\n", us / 1000000, us % 1000000,
               port.c_str(), event.c_str());
  std::fflush(file_);
}

std::unique_ptr<SerialPort> TracingOpener::Open(const std::string& portName, std::string* error) {
  std::string why;
  std::unique_ptr<SerialPort> port = inner_.Open(portName, &why);
  if (!port) {
    log_->Write(portName, "open failed: " + why);
    if (error) *error = why;
    return nullptr;
  }
  log_->Write(portName, "open");
  std::shared_ptr<TraceLog> log = log_;
  return std::make_unique<TracingPort>(
      std::move(port), [log, portName](const std::string& line) { log->Write(portName, line); });
}

std::unique_ptr<PortOpener> TracingOpenerFor(const std::string& path, PortOpener& inner,
                                             std::string* error) {
  if (path.empty()) return nullptr;
  std::shared_ptr<TraceLog> log = TraceLog::Open(path, error);
  if (!log) return nullptr;
  return std::make_unique<TracingOpener>(inner, std::move(log));
}

}  // namespace kvl
