// The main window's messages, timer, cursor and close, and the window logic it lends to
// the dispatcher and the core.
#include "app/main_window.h"

#include <string>
#include <utility>
#include <vector>

#include "app/option_refresh.h"
#include "app/window_logic.h"
#include "code/code_view.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// Bit of a memory-view choice button in the Enter lock mask; 0 for other ids.
unsigned EnterLockBit(int id) {
  switch (id) {
    case id::kViewMemory: return 1u;
    case id::kViewChip: return 2u;
    case id::kViewAscii: return 4u;
    default: return 0u;
  }
}

// The parent given with a message, or the control's group box when none was given.
int ParentOf(int id, int given) {
  if (given != 0) return given;
  const ControlSpec* spec = FindControl(id);
  return spec == nullptr ? 0 : spec->parent;
}

}  // namespace

MainWindow::MainWindow(Station& station, Panel& panel, Operator& op, OperationStarter& starter,
                       FrontEnd& frontEnd)
    : station_(station), panel_(panel), op_(op), starter_(starter), frontEnd_(frontEnd) {
  station_.MemoryView.SetObserver([this] { MirrorCodeViewPage(); });
}

MainWindow::~MainWindow() { station_.MemoryView.SetObserver(nullptr); }

void MainWindow::MirrorCodeViewPage() {
  const CodeViewSnapshot page = station_.MemoryView.Snapshot();
  std::vector<std::vector<std::string>> rows;
  rows.reserve(page.rows.size());
  for (const CodeViewRow& row : page.rows) {
    std::vector<std::string> cells{row.label};
    cells.insert(cells.end(), row.cells.begin(), row.cells.end());
    rows.push_back(std::move(cells));
  }
  panel_.SetListRows(id::kCodeViewList, rows);
}

int MainWindow::Send(WindowMessage message, int wParam, int lParam) {
  switch (message) {
    case WindowMessage::kButtonClick:
      OnButtonClick(wParam, ParentOf(wParam, lParam));
      return 0;
    case WindowMessage::kQueryFailed:
      return station_.LinkFailed ? 1 : 0;
    case WindowMessage::kLinkPress:
      linkLabelPressed_ = true;
      return 0;
    case WindowMessage::kLinkRelease:
      if (!linkLabelPressed_) return 0;
      linkLabelPressed_ = false;
      if (lParam != 0) frontEnd_.OpenLink();
      return 1;
    case WindowMessage::kAbortRequest:
      station_.AbortRequested = true;
      return 0;
    case WindowMessage::kClickLock:
      SetCodeViewClickLock(lParam != 0);
      return 0;
    case WindowMessage::kHotKey:
      OnHotKey(wParam);
      return 0;
    case WindowMessage::kEnterKey: {
      // Enter on a button also locks its own clicks (only the memory-view choices heed it).
      const int parent = ParentOf(wParam, lParam);
      if (parent == id::kOperationsGroup) Send(WindowMessage::kButtonClick, wParam, parent);
      enterLocks_ |= EnterLockBit(wParam);
      return 0;
    }
  }
  return 0;
}

void MainWindow::OnTimer(int /*timerId*/) {
  if (!station_.BusyFlag) starter_.StartListener();
}

bool MainWindow::WaitCursor() const { return station_.BusyFlag; }

void MainWindow::OnCancel() { frontEnd_.CloseWindow(); }

void MainWindow::SelectChipType(int chipTypeId) { kvl::SelectChipType(panel_, chipTypeId); }

void MainWindow::ApplyIdCodeSwitch() {
  // While an operation runs the worker owns the command block; its next refresh takes the
  // switch from the check box, so only the boxes follow now.
  const bool on = EnableIdCodeBoxes(panel_);
  if (!station_.BusyFlag) SetIdCodeBit(station_.Block, on);
}

void MainWindow::ShowCodeView(bool on) { kvl::ShowCodeView(panel_, on); }

void MainWindow::PrepareCodeView() {
  panel_.SetListView(id::kCodeViewList, CodeViewSetup());
  MirrorCodeViewPage();
  kvl::PrepareCodeView(station_, panel_);
}

void MainWindow::RefreshCommandBlock() { kvl::RefreshCommandBlock(station_, panel_); }

void MainWindow::SetCodeViewClickLock(bool locked) {
  codeViewLocked_ = locked;
  if (!locked) enterLocks_ = 0;
}

bool MainWindow::CodeViewClicksLocked() const { return codeViewLocked_; }

bool MainWindow::ClickLocked(int id) const {
  const unsigned bit = EnterLockBit(id);
  return bit != 0 && (codeViewLocked_ || (enterLocks_ & bit) != 0);
}

bool MainWindow::LinkLabelPressed() const { return linkLabelPressed_; }

bool MainWindow::ViewPrepared() const { return viewPrepared_; }

void MainWindow::UpdateCursor() { frontEnd_.UpdateCursor(); }

void MainWindow::StartOperation(std::uint8_t code) { starter_.StartOperation(code); }

}  // namespace kvl
