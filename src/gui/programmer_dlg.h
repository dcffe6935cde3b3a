#pragma once
// CProgrammerDlg: the main window. Builds every control from the control table, mirrors
// the Panel into the widgets (refreshes are queued to the GUI thread, so the worker may
// write the Panel), writes the operator's typing and checks back into the Panel, and hands
// the custom controls' messages to the toolkit-neutral MainWindow.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <mutex>
#include <set>

#include "app/main_window.h"
#include "app/port_map.h"
#include "gui/control_builder.h"
#include "gui/control_host.h"
#include "gui/transfer_bar.h"

namespace kvl {

class CProgrammerDlg : public QDialog, public ControlHost, public FrontEnd {
 public:
  CProgrammerDlg(Station& station, Panel& panel, Operator& op, OperationStarter& starter,
                 QWidget* parent = nullptr);
  ~CProgrammerDlg() override;

  MainWindow& Window() { return window_; }
  // The widget of a control id, or null.
  QWidget* Control(int id) const;
  // The thin bar under the status line that shows a transfer's progress.
  TransferBar* ProgressBar() const { return transferBar_; }

  // What opening the link does; by default it opens the bundled manual (or the maker's
  // address when no manual is found).
  void SetLinkOpener(std::function<void()> opener) { linkOpener_ = std::move(opener); }

  // Brings every control whose Panel state changed up to date now (GUI thread only).
  void FlushRefreshes() { RefreshPending(); }

  // Shows the about box.
  void ShowAbout();

  // The port mapping the context menu's "端口映射..." edits; without one (the built-in
  // virtual writer) the entry is not offered. map must outlive the window.
  void SetPortMap(PortMap* map) { portMap_ = map; }
  // Runs the port mapping dialog; OK saves the choice, which holds at the next port open.
  void ShowPortMap();

  // ControlHost
  int Send(WindowMessage message, int wParam, int lParam) override;
  bool ClickLocked(int id) const override;
  std::optional<Rgb> TextColour(int id) const override;
  void ShowGreeting() override;

  // FrontEnd
  void CloseWindow() override;
  void OpenLink() override;
  void UpdateCursor() override;

 protected:
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Queues a refresh of one control on the GUI thread; safe from any thread.
  void ScheduleRefresh(int id);
  void RefreshPending();
  void RefreshControl(int id);
  void ApplyTextColour(int id, QWidget* widget);
  // After a face switch: the focus on the face now shown, not on whatever control Qt
  // passed it to when the focused one was hidden (the status line, its text selected).
  void FocusShownFace();
  void ConnectWriteBack();
  void ApplyCursor();

  Station& station_;
  Panel& panel_;
  Operator& op_;
  MainWindow window_;
  ControlWidgets controls_;
  TransferBar* transferBar_ = nullptr;
  std::function<void()> linkOpener_;
  PortMap* portMap_ = nullptr;
  QTimer ticker_;
  bool refreshing_ = false;  // widget changes made by a refresh are not written back
  bool closing_ = false;
  bool waitCursorShown_ = false;
  bool memoryFaceShown_ = false;

  std::mutex pendingMutex_;
  std::set<int> pending_;
  // The status line's colour, taken when its text was set: a flag that changes after the
  // text (the next operation clearing LinkFailed) does not recolour a text already shown.
  std::optional<Rgb> statusColour_;
};

}  // namespace kvl
