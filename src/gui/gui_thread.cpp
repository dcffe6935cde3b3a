/*
 * Run and Close share one mutex-guarded Shared block with every queued lambda. Each Call moves
 * through its started and finished flags, and the waiting set holds the calls Close may still
 * cancel.
 */
#include "gui/gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace kvl {

bool GuiThreadCalls::Run(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  // With no application object, or when already on the GUI thread, the work runs inline; a closed
  // object still refuses it.
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    {
      std::lock_guard lock(shared_->mutex);
      if (shared_->closed) return false;
    }
    work();
    return true;
  }
  auto call = std::make_shared<Call>();
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closed) return false;
    shared_->waiting.insert(call);
  }
  // The work refers to the caller's stack, so it runs only while the caller still waits.
  QMetaObject::invokeMethod(
      app,
      [shared = shared_, call, &work] {
        {
          std::lock_guard lock(shared->mutex);
          // Close may already have marked this call finished, so the caller has returned false and
          // its work, which lives on the caller's stack, must not run.
          if (call->finished) return;
          call->started = true;
        }
        work();
        {
          std::lock_guard lock(shared->mutex);
          call->finished = true;
          call->ran = true;
          shared->waiting.erase(call);
        }
        shared->finished.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(shared_->mutex);
  // Woken either by the lambda or by Close; ran tells which of them ended the call.
  shared_->finished.wait(lock, [&] { return call->finished; });
  return call->ran;
}

void GuiThreadCalls::Close() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    for (auto it = shared_->waiting.begin(); it != shared_->waiting.end();) {
      if ((*it)->started) {
        ++it;  // a dialog already open ends on its own
        continue;
      }
      (*it)->finished = true;
      it = shared_->waiting.erase(it);
    }
  }
  shared_->finished.notify_all();
}

}  // namespace kvl
