/*
 * Drives one worker that runs detection, operations and the reset listener one job at a time on a
 * shared Context. Each public request submits a job. When the worker refuses a job, the operator
 * is told with a status text, except for the listener. Every successful configuration read is
 * copied under configMutex_, so LastConfiguration can be called from another thread while jobs
 * run.
 */
#include "app/writer_session.h"

#include "app/detection.h"
#include "app/port_map_texts.h"
#include "app/startup.h"
#include "link/reset_listener.h"
#include "ops/ops_texts.h"
#include "ops/run_operation.h"

namespace kvl {

WriterSession::WriterSession(Station& station, Controls& controls, Operator& op, Clock& clock,
                             PortOpener& opener)
    : clock_(clock), link_(station, op, clock), ctx_{station, link_, controls, op, {}}, opener_(opener) {}

WriterSession::~WriterSession() = default;

void WriterSession::Refuse() { ctx_.op.SetStatusText(text::kOperationRefused); }

// Keeps the previous configuration when the read fails.
void WriterSession::ReadAndKeepConfiguration() {
  if (!ReadConfiguration(ctx_)) return;
  std::lock_guard lock(configMutex_);
  lastConfiguration_ = CaptureConfiguration(ctx_.station);
}

std::optional<WriterConfiguration> WriterSession::LastConfiguration() const {
  std::lock_guard lock(configMutex_);
  return lastConfiguration_;
}

// PrepareStartup and the port display run on the caller's thread at once; the rest runs as a
// detection job.
void WriterSession::Startup(const std::string& remembered, PortSearch search) {
  PrepareStartup(ctx_);
  ShowProbedPort(ctx_.controls, remembered);
  const bool accepted = worker_.Submit(JobKind::kDetection, [this, remembered, search] {
    std::string port = remembered;
    // A search runs only when no port was given and a search function was passed. BusyFlag is set
    // for its length, so StartListener stays away, and the cursor is refreshed on both sides.
    if (port.empty() && search) {
      Station& st = ctx_.station;
      ctx_.op.SetStatusText(text::kSearchingWriter);
      st.BusyFlag = true;
      if (ctx_.hooks.UpdateCursor) ctx_.hooks.UpdateCursor();
      port = search(opener_, clock_);
      st.BusyFlag = false;
      if (ctx_.hooks.UpdateCursor) ctx_.hooks.UpdateCursor();
      ShowProbedPort(ctx_.controls, port);
    }
    // An empty port here means none was given or none answered the search.
    if (port.empty()) {
      ctx_.op.SetStatusText(text::kClickPortFirst);
    } else {
      kvl::DetectWriter(ctx_, opener_, port, [this] { ReadAndKeepConfiguration(); });
      ShowWriterOptions(ctx_);
    }
    // Runs on every path, so the boxes that PrepareStartup disabled are always enabled again.
    FinishStartup(ctx_);
  });
  if (!accepted) Refuse();
}

void WriterSession::StartOperation(std::uint8_t code) {
  // Without a started port, nothing is submitted.
  if (!ctx_.station.PortStarted) {
    ctx_.op.SetStatusText(text::kClickPortFirst);
    return;
  }
  const bool accepted = worker_.Submit(JobKind::kOperation, [this, code] {
    ctx_.station.Block.SetOperation(code);
    ctx_.RefreshCommandBlock();
    RunOperation(ctx_);
  });
  if (!accepted) Refuse();
}

void WriterSession::DetectWriter(const std::string& portName) {
  const bool accepted = worker_.Submit(JobKind::kDetection, [this, portName] {
    kvl::DetectWriter(ctx_, opener_, portName, [this] { ReadAndKeepConfiguration(); });
  });
  if (!accepted) {
    Refuse();
    return;
  }
  // The probed port is shown only after the job is accepted, so a refused click leaves the port
  // buttons as they were.
  ShowProbedPort(ctx_.controls, portName);
}

void WriterSession::StartListener() {
  // The listener is not submitted while BusyFlag is set, such as during the start-up search.
  if (ctx_.station.BusyFlag) return;
  // Refused silently while anything runs or waits: the next tick tries again.
  worker_.Submit(JobKind::kListener, [this] {
    RunResetListener(ctx_, [this] { ReadAndKeepConfiguration(); });
  });
}

}  // namespace kvl
