/*
 * Hosts the main window as a modal dialog whose controls are built from a table, filled from the
 * panel's state and kept in step both ways. Panel changes, possibly made on another thread, are
 * queued by id under a mutex and applied on the dialog's thread in one batch. User toggles and
 * typing are written back to the panel unless a refresh is under way. Control messages go to the
 * window object, a one-second ticker drives its timers, and closing runs the window's Cancel once.
 */
#include "gui/programmer_dlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QThread>

#include "app/app_texts.h"
#include "app/port_map_texts.h"
#include "gui/code_view_list.h"
#include "gui/link_target.h"
#include "gui/my_static.h"
#include "gui/port_map_dlg.h"
#include "gui/window_fonts.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr int kWindowTimerId = 501;
constexpr int kRetryTimerId = 0;
constexpr int kTickMs = 1000;
// The template's size in dialog units.
constexpr int kTemplateWidth = 418;
constexpr int kTemplateHeight = 330;

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CProgrammerDlg::CProgrammerDlg(Station& station, Panel& panel, Operator& op,
                               OperationStarter& starter, QWidget* parent)
    : QDialog(parent),
      station_(station),
      panel_(panel),
      op_(op),
      window_(station, panel, op, starter, *this),
      linkOpener_([] { QDesktopServices::openUrl(LinkTarget()); }) {
  setObjectName(QStringLiteral("CProgrammerDlg"));
  setWindowTitle(FromView(text::kWindowTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(FontFor(FontRole::kBase));

  // The status colour is read once here; later changes to it arrive through ScheduleRefresh.
  controls_ = BuildControls(ControlTable(), *this, this);
  transferBar_ = new TransferBar(Control(id::kStatusGroup));
  statusColour_ = window_.TextColour(id::kStatusLine);
  QSize size =
      DialogUnitsToPixels(kTemplateWidth, kTemplateHeight, DialogBaseUnits(TemplateFont()));
  // The fixed size is the template size converted with the template font's base units, grown to
  // cover any control that reaches further.
  setFixedSize(size.expandedTo(ControlsExtent(ControlTable())));

  for (const auto& [id, widget] : controls_) RefreshControl(id);
  ConnectWriteBack();
  // The observer is set only after the first fill and the write-back connections, so panel changes
  // from here on are queued as refreshes.
  panel_.SetObserver([this](int id) { ScheduleRefresh(id); });

  // The about box: on the window's context menu (below) and on F1.
  auto* about = new QAction(this);
  about->setShortcut(QKeySequence(Qt::Key_F1));
  about->setShortcutContext(Qt::WindowShortcut);
  addAction(about);
  connect(about, &QAction::triggered, this, [this] { ShowAbout(); });

  // Timer 501 ticks every second; timer 0 ticks alongside while it is armed.
  ticker_.setInterval(kTickMs);
  connect(&ticker_, &QTimer::timeout, this, [this] {
    window_.OnTimer(kWindowTimerId);
    // Timer 0 gets a tick only while the station's RetryTimerArmed flag is set, checked on every
    // one-second tick.
    if (station_.RetryTimerArmed) window_.OnTimer(kRetryTimerId);
  });
  ticker_.start();
}

// The observer captures this, so it is cleared before the dialog goes away.
CProgrammerDlg::~CProgrammerDlg() { panel_.SetObserver(nullptr); }

QWidget* CProgrammerDlg::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CProgrammerDlg::ShowAbout() {
  op_.MessageBox(std::string(text::kAboutText), std::string(text::kAboutCaption),
                 Icon::kInformation, Buttons::kOk);
}

int CProgrammerDlg::Send(WindowMessage message, int wParam, int lParam) {
  return window_.Send(message, wParam, lParam);
}

bool CProgrammerDlg::ClickLocked(int id) const { return window_.ClickLocked(id); }

std::optional<Rgb> CProgrammerDlg::TextColour(int id) const { return window_.TextColour(id); }

void CProgrammerDlg::ShowGreeting() {
  op_.MessageBox(std::string(text::kGreeting), std::string(text::kGreetingCaption), Icon::kNone,
                 Buttons::kOk);
}

void CProgrammerDlg::CloseWindow() {
  // Called from another thread, the close is re-posted so that reject runs on the dialog's own
  // thread.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this] { CloseWindow(); }, Qt::QueuedConnection);
    return;
  }
  reject();
}

void CProgrammerDlg::OpenLink() {
  if (linkOpener_) linkOpener_();
}

void CProgrammerDlg::UpdateCursor() {
  // Always queued, so the cursor changes on the dialog's thread after the current event has
  // finished.
  QMetaObject::invokeMethod(
      this, [this] { ApplyCursor(); }, Qt::QueuedConnection);
}

// Esc, the close box and 退出编程 all come here; the window's Cancel runs once, then the
// dialog ends and with it the program.
void CProgrammerDlg::reject() {
  // closing_ keeps a second reject from running OnCancel again, and makes ApplyCursor drop the
  // wait cursor.
  if (!closing_) {
    closing_ = true;
    window_.OnCancel();
  }
  QDialog::reject();
}

void CProgrammerDlg::keyPressEvent(QKeyEvent* event) {
  // Enter not taken by a control does nothing.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CProgrammerDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* about = menu.addAction(QStringLiteral("关于 KVL20A(&A)..."));
  QAction* portMap = nullptr;
  if (portMap_ != nullptr) {
    menu.addSeparator();
    portMap = menu.addAction(QString::fromUtf8(text::kPortMapMenuItem));
  }
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == nullptr) return;
  if (chosen == about) ShowAbout();
  if (chosen == portMap) ShowPortMap();
}

void CProgrammerDlg::ShowPortMap() {
  if (portMap_ == nullptr) return;
  std::vector<PortMapRow> rows = portMap_->Rows();
  CPortMapDlg dialog(rows, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The rows handed to Save are the ones the dialog showed, so the chosen indexes line up with
  // their choices.
  if (!portMap_->Save(rows, dialog.Chosen())) {
    op_.MessageBox(text::kPortMapSaveFailed + portMap_->SettingsPath(),
                   text::kPortMapSaveFailedCaption, Icon::kWarning, Buttons::kOk);
  }
}

void CProgrammerDlg::ScheduleRefresh(int id) {
  // Runs on the thread that changed the control, right after the change.
  const std::optional<Rgb> colour =
      id == id::kStatusLine ? window_.TextColour(id) : std::optional<Rgb>();
  bool first = false;
  {
    std::lock_guard lock(pendingMutex_);
    if (colour) statusColour_ = colour;
    first = pending_.empty();
    pending_.insert(id);
  }
  // Only the change that finds the set empty posts RefreshPending; later ids join that batch.
  // Example: ids 7, 7, 9 changed before the post runs give one queued call that refreshes 7 and 9
  // once each.
  if (first)
    QMetaObject::invokeMethod(
        this, [this] { RefreshPending(); }, Qt::QueuedConnection);
}

void CProgrammerDlg::RefreshPending() {
  std::set<int> ids;
  {
    std::lock_guard lock(pendingMutex_);
    // Swapping under the lock empties pending_, so a change that arrives during the refresh posts
    // a new batch.
    ids.swap(pending_);
  }
  for (int id : ids) RefreshControl(id);
  const bool memoryFace = panel_.Visible(id::kCodeViewList);
  // The focus moves only when the memory face's visibility actually flips: to the code list when
  // it shows, otherwise to the show-memory button.
  if (memoryFace != memoryFaceShown_) {
    memoryFaceShown_ = memoryFace;
    FocusShownFace();
  }
}

void CProgrammerDlg::FocusShownFace() {
  QWidget* target = panel_.Visible(id::kCodeViewList) ? Control(id::kCodeViewList)
                                                       : Control(id::kShowMemory);
  if (target != nullptr && target->isVisibleTo(this)) target->setFocus(Qt::OtherFocusReason);
}

void CProgrammerDlg::RefreshControl(int id) {
  QWidget* widget = Control(id);
  if (!widget) return;
  // refreshing_ stays true until this method returns, so the toggled handler does not write the
  // checked state being set here back to the panel.
  QScopedValueRollback<bool> guard(refreshing_, true);
  const QString text = QString::fromStdString(panel_.Text(id));
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (group->title() != text) group->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (button->text() != text) button->setText(text);
    if (button->isCheckable()) button->setChecked(panel_.Checked(id));
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) {
      // A new text is shown from its start, where the status line's prompts are.
      edit->setText(text);
      edit->setCursorPosition(0);
    }
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text() != text) label->setText(text);
  } else if (auto* list = dynamic_cast<CodeViewList*>(widget)) {
    list->ShowPanelState(panel_);
  }
  widget->setEnabled(panel_.Enabled(id));
  const bool visible = panel_.Visible(id);
  // setVisible is called only on a mismatch: isHidden equal to visible means the widget is in the
  // wrong state.
  if (widget->isHidden() == visible) widget->setVisible(visible);
  ApplyTextColour(id, widget);
}

// The status line and the link label are drawn in the colour their state calls for.
void CProgrammerDlg::ApplyTextColour(int id, QWidget* widget) {
  if (id == id::kLinkLabel) {
    if (auto* label = dynamic_cast<CMystatic*>(widget)) label->UpdateLinkColour();
    return;
  }
  if (id != id::kStatusLine) return;
  std::optional<Rgb> colour;
  {
    std::lock_guard lock(pendingMutex_);
    colour = statusColour_;
  }
  if (!colour) return;
  QPalette p = widget->palette();
  p.setColor(QPalette::Text, QColor(colour->r, colour->g, colour->b));
  widget->setPalette(p);
}

void CProgrammerDlg::ConnectWriteBack() {
  for (const auto& [id, widget] : controls_) {
    const int controlId = id;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
      connect(button, &QAbstractButton::toggled, this, [this, controlId](bool on) {
        if (!refreshing_) panel_.SetChecked(controlId, on);
      });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // textEdited fires only for user edits, whereas toggled also fires for programmatic changes,
      // which the refreshing_ check filters out.
      connect(edit, &QLineEdit::textEdited, this, [this, controlId](const QString& text) {
        if (!refreshing_) panel_.SetText(controlId, text.toStdString());
      });
    }
  }
}

// The wait cursor over the window and every control while an operation runs, as the
// window's own cursor handling does; message boxes keep the arrow.
void CProgrammerDlg::ApplyCursor() {
  // Once closing, the wait cursor is taken down even if an operation is still running.
  const bool wait = window_.WaitCursor() && !closing_;
  if (wait == waitCursorShown_) return;
  waitCursorShown_ = wait;
  QList<QWidget*> widgets = {this};
  for (const auto& [id, widget] : controls_) widgets << widget;
  for (QWidget* widget : widgets) {
    if (wait) {
      // A cursor the widget set itself, such as the link label's hand, is saved so it returns
      // after the wait; widgets without one go back to their inherited cursor.
      widget->setProperty("kvlSavedCursor", widget->testAttribute(Qt::WA_SetCursor)
                                                ? QVariant(widget->cursor())
                                                : QVariant());
      widget->setCursor(Qt::WaitCursor);
    } else {
      QVariant saved = widget->property("kvlSavedCursor");
      if (saved.isValid()) {
        widget->setCursor(saved.value<QCursor>());
      } else {
        widget->unsetCursor();
      }
    }
  }
}

}  // namespace kvl
