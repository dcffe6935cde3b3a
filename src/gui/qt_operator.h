#pragma once
// The Operator of the window: the status text goes into the status line of the Panel;
// message boxes and dialogs run on the GUI thread, owned by the main window, and a worker
// that asks waits until the person has answered.
#include <QPointer>
#include <QWidget>

#include "app/panel.h"
#include "gui/gui_thread.h"
#include "station/operator.h"

namespace kvl {

class QtOperator : public Operator {
 public:
  explicit QtOperator(Panel& panel) : panel_(panel) {}

  // The window that owns the message boxes and dialogs (the main window, once built).
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // Called on the GUI thread once the window has ended: questions from a worker that is
  // still finishing are answered at once (Cancel, No, nothing chosen) instead of waiting
  // for a window that is gone.
  void Close() { calls_.Close(); }

  void SetStatusText(const std::string& text) override;
  Answer MessageBox(const std::string& text, const std::string& caption, Icon icon,
                    Buttons buttons) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& filter) override;
  std::optional<std::string> ChooseFileToSave(const std::string& filter) override;
  std::optional<std::string> AskPassword() override;
  std::optional<std::string> AskNewPassword() override;
  std::optional<ProductCodeEntry> AskProductCode() override;
  std::optional<CounterEntry> AskCounterSettings(const CounterEntry& initial) override;
  bool ConfirmMasterChip(const MasterChipSettings& settings) override;

 private:
  Panel& panel_;
  QPointer<QWidget> owner_;
  GuiThreadCalls calls_;
};

}  // namespace kvl
