/*
 * Each report or end overwrites a single latest state under the mutex and queues at most one
 * update on the application's event loop. That update takes the latest state and the bar together,
 * clears the queued flag, and then shows or hides the bar, so reports that pile up collapse into
 * one repaint.
 */
#include "gui/progress_relay.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kvl {

void ProgressRelay::SetBar(TransferBar* bar) {
  std::lock_guard lock(shared_->mutex);
  shared_->bar = bar;
}

void ProgressRelay::Report(const Progress& progress) { Post(progress); }

void ProgressRelay::End() { Post(std::nullopt); }

void ProgressRelay::Post(std::optional<Progress> state) {
  QCoreApplication* app = QCoreApplication::instance();
  {
    std::lock_guard lock(shared_->mutex);
    shared_->latest = std::move(state);
    // With an update already queued, a post only replaces the state that update will read. With no
    // application, nothing is queued at all.
    if (shared_->queued || app == nullptr) return;
    shared_->queued = true;
  }
  QMetaObject::invokeMethod(
      app,
      [shared = shared_] {
        std::optional<Progress> latest;
        QPointer<TransferBar> bar;
        {
          std::lock_guard lock(shared->mutex);
          latest = shared->latest;
          bar = shared->bar;
          shared->queued = false;
        }
        // The QPointer turns null once the bar is destroyed, so a late update does nothing.
        if (!bar) return;
        if (latest) {
          bar->Show(*latest);
        } else {
          bar->Finish();
        }
      },
      Qt::QueuedConnection);
}

}  // namespace kvl
