#pragma once
// The Operator of the window: the status text goes into the status line of the Panel;
// message boxes and dialogs run on the GUI thread, owned by the main window, and a worker
// that asks waits until the person has answered. Progress goes to the window's thin bar
// without waiting; beeps sound on the calling thread, which they hold for their length.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/panel.h"
#include "gui/gui_thread.h"
#include "gui/progress_relay.h"
#include "gui/tone_player.h"
#include "station/operator.h"

namespace kvl {

class QtOperator : public Operator {
 public:
  // tones: what plays the beeps; the sound system unless a test records them.
  explicit QtOperator(Panel& panel,
                      std::unique_ptr<TonePlayer> tones = std::make_unique<AlsaTonePlayer>());

  // The window that owns the message boxes and dialogs and shows the progress bar (the
  // main window, once built; GUI thread).
  void SetOwner(QWidget* owner);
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
  void ReportProgress(const Progress& progress) override;
  void EndProgress() override;
  void Beep(int frequencyHz, int milliseconds) override;

 private:
  Panel& panel_;
  std::unique_ptr<TonePlayer> tones_;
  QPointer<QWidget> owner_;
  GuiThreadCalls calls_;
  ProgressRelay progress_;
};

}  // namespace kvl
