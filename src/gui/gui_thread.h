#pragma once
// Runs a piece of work on the GUI thread and waits for it: directly when already there,
// otherwise queued to the application object, with the calling thread blocked until the
// work is done (a worker asking the operator a question waits for the answer).
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace kvl {

template <typename Work>
void RunOnGuiThread(Work&& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

}  // namespace kvl
