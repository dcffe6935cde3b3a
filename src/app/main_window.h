#pragma once
// The main window's behaviour without a toolkit: the private messages of the custom
// controls, the dispatch of clicks, Enter and hot keys to their checks and operations, the
// timer ticks and the cursor. The Qt view and the command line drive it; tests drive it
// directly.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "app/panel.h"
#include "app/window_messages.h"
#include "station/operator.h"
#include "station/station.h"

namespace kvl {

// What the dispatcher hands on to the worker side.
class OperationStarter {
 public:
  virtual ~OperationStarter() = default;
  // Starts an operation on the worker (refuses it with a status text when one runs).
  virtual void StartOperation(std::uint8_t code) = 0;
  // Probes the port "COM1".."COM4" for the writer.
  virtual void DetectWriter(const std::string& portName) = 0;
  // A timer tick while idle: one reset-listener run.
  virtual void StartListener() = 0;
};

// What the dispatcher asks of the toolkit.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void CloseWindow() = 0;           // the dialog ends (退出编程, Esc, close box)
  virtual void OpenLink() = 0;              // the link label was clicked
  virtual void UpdateCursor() = 0;          // BusyFlag changed: wait cursor or arrow
};

class MainWindow {
 public:
  // Mirrors the memory view's page (station.MemoryView) into the grid 159 of the Panel
  // for as long as the window lives.
  MainWindow(Station& station, Panel& panel, Operator& op, OperationStarter& starter,
             FrontEnd& frontEnd);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The private messages; returns the message's result. For kButtonClick and kEnterKey a
  // parent of 0 stands for the control's group box in the control table. For
  // kLinkRelease, lParam is nonzero when the release lies strictly inside the label.
  int Send(WindowMessage message, int wParam, int lParam);

  // Any timer tick (501 or 0).
  void OnTimer(int timerId);
  // True while the wait cursor is to be shown.
  bool WaitCursor() const;
  // The dialog's Cancel command (Esc, close box, WM_CLOSE).
  void OnCancel();

  // Window logic used by the dispatcher, start-up and the configuration read.
  void SelectChipType(int chipTypeId);
  void ApplyIdCodeSwitch();
  void ShowCodeView(bool on);
  void PrepareCodeView();
  // Copies the option controls into the command block.
  void RefreshCommandBlock();

  // Click lock of the memory-view choice buttons 165, 166, 167. Unlocking also ends the
  // lock that Enter on one of them sets.
  void SetCodeViewClickLock(bool locked);
  bool CodeViewClicksLocked() const;
  // True when a mouse press on id is to be swallowed: id is 165, 166 or 167 and it is
  // locked by the worker or by Enter on it.
  bool ClickLocked(int id) const;

  bool LinkLabelPressed() const;
  bool ViewPrepared() const;

  // Asks the front end to show the cursor BusyFlag calls for.
  void UpdateCursor();

  // The text colour of a control as it is to be drawn now: the status line and the link
  // label follow their state, the others keep the table's fixed colour (none = default).
  std::optional<Rgb> TextColour(int id) const;

 private:
  void OnButtonClick(int id, int parent);
  void OnHotKey(int key);
  // Runs one operation row's checks in order; false when one of them stops the request.
  bool PassesChecks(int id);
  void StartOperation(std::uint8_t code);
  // Copies the memory view's page into the grid: the row address, then the 16 cells.
  void MirrorCodeViewPage();

  Station& station_;
  Panel& panel_;
  Operator& op_;
  OperationStarter& starter_;
  FrontEnd& frontEnd_;
  bool linkLabelPressed_ = false;
  bool viewPrepared_ = false;
  std::atomic<bool> codeViewLocked_{false};
  std::atomic<unsigned> enterLocks_{0};  // one bit per memory-view choice button
};

}  // namespace kvl
