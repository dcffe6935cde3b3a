#pragma once
// Carries a transfer's progress from the worker to the bar on the GUI thread without
// holding the worker up: reports are merged, and the bar shows the latest state when the
// GUI thread gets to it. An end after reports hides the bar even if the GUI thread never
// saw them.
#include <QPointer>
#include <memory>
#include <mutex>
#include <optional>

#include "gui/transfer_bar.h"

namespace kvl {

class ProgressRelay {
 public:
  // The bar to drive (GUI thread); null stops driving one.
  void SetBar(TransferBar* bar);
  // Any thread.
  void Report(const Progress& progress);
  void End();

 private:
  // Shared with the queued update, which may run after this object has gone.
  struct Shared {
    std::mutex mutex;
    std::optional<Progress> latest;  // none: the bar is to be hidden
    bool queued = false;
    QPointer<TransferBar> bar;
  };
  void Post(std::optional<Progress> state);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace kvl
