// The real main window on the offscreen platform, driven through its widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <thread>
#include <vector>

#include "app/window_logic.h"
#include "gui/my_edit.h"
#include "gui/my_group.h"
#include "gui/my_static.h"
#include "gui/programmer_app.h"
#include "gui/window_fonts.h"
#include "gui_test_support.h"
#include "station/control_ids.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

class RecordingStarter : public OperationStarter {
 public:
  void StartOperation(std::uint8_t code) override { codes.push_back(code); }
  void DetectWriter(const std::string& port) override { ports.push_back(port); }
  void StartListener() override {}
  std::vector<int> codes;
  std::vector<std::string> ports;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApp();
    window = BuildMainWindow(station, panel, op, starter);
    window->SetLinkOpener([this] { ++linksOpened; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  template <typename W = QWidget>
  W* Ctl(int id) {
    auto* w = dynamic_cast<W*>(window->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
  }

  // Runs the queued Panel refreshes.
  void Settle() { QCoreApplication::processEvents(); }

  void Click(int id) { QTest::mouseClick(Ctl(id), Qt::LeftButton, {}, Ctl(id)->rect().center()); }

  void SaveScreenshot(const QString& name) {
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    ASSERT_TRUE(window->grab().save(QStringLiteral(KVL_ARTIFACT_DIR "/") + name));
  }

  Station station;
  Panel panel;
  test::RecordingOperator op;
  RecordingStarter starter;
  std::unique_ptr<CProgrammerDlg> window;
  int linksOpened = 0;
};

TEST_F(MainWindowTest, EveryControlSitsAtItsPositionInsideItsParent) {
  const QRect client = window->rect();
  EXPECT_GE(client.width(), 628);
  EXPECT_GE(client.height(), 535);
  for (const ControlSpec& spec : ControlTable()) {
    QWidget* w = Ctl(spec.id);
    ASSERT_NE(w, nullptr);
    const PixelRect& r = spec.rect;
    EXPECT_EQ(w->geometry(), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)) << spec.id;
    QWidget* expectedParent = spec.parent == 0 ? window.get() : Ctl(spec.parent);
    EXPECT_EQ(w->parentWidget(), expectedParent) << spec.id;
    EXPECT_TRUE(expectedParent->rect().contains(w->geometry())) << spec.id;
  }
}

// A caption wider than its control would be cut off on screen.
TEST_F(MainWindowTest, CaptionsFitTheirControls) {
  for (const ControlSpec& spec : ControlTable()) {
    QWidget* w = Ctl(spec.id);
    QString caption = QString::fromStdString(spec.caption);
    int room = w->width();
    switch (spec.kind) {
      case ControlKind::kPushButton:
        room -= 4;
        break;
      case ControlKind::kRadioButton:
      case ControlKind::kCheckBox:
        room -= 17;
        break;  // the indicator and its gap
      case ControlKind::kGroupBox:
        room -= 16;
        break;
      case ControlKind::kLabel:
      case ControlKind::kLinkLabel:
        break;
      default:
        continue;
    }
    EXPECT_LE(w->fontMetrics().horizontalAdvance(caption), room) << spec.id << " " << spec.caption;
  }
}

TEST_F(MainWindowTest, StartsOnTheOperationFaceWithAnEmptyStatusLine) {
  EXPECT_TRUE(Ctl(id::kOperationsGroup)->isVisible());
  EXPECT_FALSE(Ctl(id::kCodeViewGroup)->isVisible());
  EXPECT_FALSE(Ctl(id::kCodeViewList)->isVisible());
  EXPECT_FALSE(Ctl(id::kBack)->isVisible());
  EXPECT_EQ(Ctl<QLineEdit>(id::kStatusLine)->text(), QString());
  EXPECT_EQ(Ctl<QLineEdit>(id::kStartAddress)->text(), QStringLiteral("0000"));
  EXPECT_EQ(Ctl<QLineEdit>(id::kEndAddress)->text(), QStringLiteral("1FFF"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("KVL V2.20A          kvlwriter.example.org"));
  EXPECT_EQ(Ctl(id::kChecksum)->palette().color(QPalette::Text), QColor(0, 0, 255));
  EXPECT_EQ(Ctl<CMygrp>(id::kVppGroup)->CaptionColour(), QColor(255, 50, 50));
  EXPECT_EQ(Ctl<CMygrp>(id::kFilesGroup)->CaptionColour(), QColor(0, 100, 255));
  // A group's colour is its caption's alone: its children keep the default text colour.
  EXPECT_EQ(Ctl(id::kVdd50)->palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::WindowText));
  SaveScreenshot(QStringLiteral("main-operation.png"));
}

// 芯片读保护 starts operation 11 when the click completes strictly inside the button.
TEST_F(MainWindowTest, AClickCountsOnlyWhenReleasedStrictlyInside) {
  QWidget* button = Ctl(id::kReadProtect);
  const int w = button->width();
  const int h = button->height();
  struct Case {
    const char* name;
    QPoint release;
    bool counts;
  };
  const Case cases[] = {
      {"centre", {w / 2, h / 2}, true},        {"inner corner", {w - 1, h - 1}, true},
      {"left edge", {0, h / 2}, false},        {"top edge", {w / 2, 0}, false},
      {"right edge", {w, h / 2}, false},       {"bottom edge", {w / 2, h}, false},
      {"far outside", {w + 40, h / 2}, false},
  };
  for (const Case& c : cases) {
    starter.codes.clear();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(w / 2, h / 2));
    QTest::mouseRelease(button, Qt::LeftButton, {}, c.release);
    EXPECT_EQ(starter.codes, c.counts ? std::vector<int>{11} : std::vector<int>{}) << c.name;
  }
}

// The ID-code switch reads its own check box: the check must change before the click is
// handled, or the boxes would follow the previous state.
TEST_F(MainWindowTest, ACheckBoxChangesBeforeItsClickIsHandled) {
  Click(id::kIdEnable);
  Settle();
  EXPECT_TRUE(panel.Checked(id::kIdEnable));
  EXPECT_TRUE(Ctl(id::kIdStart)->isEnabled());
  Click(id::kIdEnable);
  Settle();
  EXPECT_FALSE(panel.Checked(id::kIdEnable));
  EXPECT_FALSE(Ctl(id::kIdStart)->isEnabled());
}

// Clicking a radio button unchecks the others of its group, in the widgets and the Panel;
// setting one in the Panel changes no other.
TEST_F(MainWindowTest, RadioButtonsFollowClicksAndThePanel) {
  Click(id::kVdd50);
  Click(id::kVdd33);
  Settle();
  EXPECT_FALSE(panel.Checked(id::kVdd50));
  EXPECT_TRUE(panel.Checked(id::kVdd33));
  EXPECT_FALSE(Ctl<QAbstractButton>(id::kVdd50)->isChecked());
  panel.SetChecked(id::kVdd50, true);
  Settle();
  EXPECT_TRUE(Ctl<QAbstractButton>(id::kVdd50)->isChecked());
  EXPECT_TRUE(Ctl<QAbstractButton>(id::kVdd33)->isChecked());
}

TEST_F(MainWindowTest, TypingKeepsHexDigitsOnlyInUpperCase) {
  auto* start = Ctl<QLineEdit>(id::kStartAddress);
  start->clear();
  QTest::keyClicks(start, QStringLiteral("G-a"));
  EXPECT_EQ(start->text(), QStringLiteral("A"));
  EXPECT_EQ(panel.Text(id::kStartAddress), "A");

  auto* count = Ctl<QLineEdit>(id::kIdStart);
  QTest::keyClicks(count, QStringLiteral("1a2"));
  EXPECT_EQ(count->text(), QStringLiteral("12"));

  auto* path = Ctl<QLineEdit>(id::kFilePath);
  QTest::keyClicks(path, QStringLiteral("/tmp/a-b.hex"));
  EXPECT_EQ(panel.Text(id::kFilePath), "/tmp/a-b.hex");
}

TEST_F(MainWindowTest, HotKeysComeFromButtonsOnly) {
  QTest::keyClick(Ctl(id::kClearCount), Qt::Key_F5);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].caption, "尊敬的用户");
  QTest::keyClick(Ctl(id::kStartAddress), Qt::Key_F5);
  EXPECT_EQ(op.boxes.size(), 1u);
  // F1 anywhere in the window shows the about box.
  QTest::keyClick(Ctl(id::kStartAddress), Qt::Key_F1);
  ASSERT_EQ(op.boxes.size(), 2u);
  EXPECT_EQ(op.boxes[1].caption, "关于KVL V2.0A");
}

TEST_F(MainWindowTest, EnterActsOnReleaseOnOperationButtonsOnly) {
  QTest::keyPress(Ctl(id::kReadProtect), Qt::Key_Return);
  EXPECT_TRUE(starter.codes.empty());
  QTest::keyRelease(Ctl(id::kReadProtect), Qt::Key_Return);
  EXPECT_EQ(starter.codes, std::vector<int>{11});
  QTest::keyClick(Ctl(id::kClearCount), Qt::Key_Return);
  EXPECT_EQ(starter.codes, std::vector<int>{11});
  QTest::keyClick(Ctl(id::kViewAddress), Qt::Key_Return);  // as 设 置 of the memory view
  EXPECT_EQ(starter.codes, (std::vector<int>{11, 51}));
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, DoubleClicksOnPathAndStatusLine) {
  QTest::mouseDClick(Ctl(id::kFilePath), Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(starter.codes, std::vector<int>{19});

  auto* status = dynamic_cast<CMyedit*>(Ctl(id::kStatusLine));
  ASSERT_NE(status, nullptr);
  const QRect zone = status->FormattingRect();
  const int y = zone.center().y();
  QTest::mouseDClick(status, Qt::LeftButton, {}, QPoint(zone.left() + 200, y));
  EXPECT_FALSE(station.AbortRequested);
  QTest::mouseDClick(status, Qt::LeftButton, {}, QPoint(zone.left() + 10, y));
  EXPECT_TRUE(station.AbortRequested);

  QTest::mouseDClick(Ctl(id::kChecksum), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].caption, "尊敬的用户");
}

TEST_F(MainWindowTest, LinkLabelOpensOnlyWhenReleasedInside) {
  auto* link = Ctl<QLabel>(id::kLinkLabel);
  auto colour = [&] { return link->palette().color(QPalette::WindowText); };
  EXPECT_EQ(colour(), QColor(0, 0, 255));
  QTest::mousePress(link, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(colour(), QColor(255, 0, 0));
  QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 30, 10));
  EXPECT_EQ(colour(), QColor(0, 0, 255));
  EXPECT_EQ(linksOpened, 0);
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(linksOpened, 1);
}

TEST_F(MainWindowTest, MemoryFaceHidesTheOptionsAndBackRestoresThem) {
  const int operationFace[] = {
      id::kAuxiliaryGroup,   id::kPortGroup,       id::kChipTypeGroup,
      id::kVddGroup,         id::kDataTypeGroup,   id::kProgrammingSystemGroup,
      id::kControlDataGroup, id::kOperationsGroup, id::kFilesGroup,
      id::kVppGroup,         id::kLinkLabel,       id::kExit};
  const int memoryFace[] = {id::kCodeViewGroup, id::kCodeViewList, id::kBack};
  const int bothFaces[] = {id::kStatusGroup, id::kCounterGroup, id::kIdCodeGroup};
  station.WriterFound = true;
  Click(id::kShowMemory);
  Settle();
  for (int id : operationFace) EXPECT_FALSE(Ctl(id)->isVisible()) << id;
  for (int id : memoryFace) EXPECT_TRUE(Ctl(id)->isVisible()) << id;
  for (int id : bothFaces) EXPECT_TRUE(Ctl(id)->isVisible()) << id;
  auto* list = Ctl<QTableWidget>(id::kCodeViewList);
  ASSERT_EQ(list->columnCount(), 17);
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("ADDR"));
  EXPECT_EQ(list->horizontalHeaderItem(16)->text(), QStringLiteral("F"));
  EXPECT_EQ(list->columnWidth(0), 45);
  EXPECT_EQ(list->columnWidth(16), 26);
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  panel.SetListCell(id::kCodeViewList, 0, 0, "00000");
  panel.SetListCell(id::kCodeViewList, 0, 1, "FF");
  Settle();
  EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("FF"));
  SaveScreenshot(QStringLiteral("main-memory.png"));

  Click(id::kBack);
  Settle();
  for (int id : operationFace) EXPECT_TRUE(Ctl(id)->isVisible()) << id;
  for (int id : memoryFace) EXPECT_FALSE(Ctl(id)->isVisible()) << id;
}

TEST_F(MainWindowTest, LockedChoiceButtonsSwallowPresses) {
  station.WriterFound = true;
  Click(id::kShowMemory);
  Settle();
  starter.codes.clear();
  window->Window().SetCodeViewClickLock(true);
  Click(id::kViewChip);
  QTest::keyClick(Ctl(id::kViewChip), Qt::Key_Space);
  Settle();
  EXPECT_FALSE(panel.Checked(id::kViewChip));
  EXPECT_TRUE(starter.codes.empty());
  window->Window().SetCodeViewClickLock(false);
  Click(id::kViewChip);
  Settle();
  EXPECT_TRUE(panel.Checked(id::kViewChip));
  EXPECT_EQ(starter.codes, std::vector<int>{56});
}

// The worker writes the Panel from its own thread; the widgets follow on the GUI thread, and
// the status line is red while the last step failed.
TEST_F(MainWindowTest, PanelChangesFromAWorkerReachTheWidgets) {
  auto* status = Ctl<QLineEdit>(id::kStatusLine);
  std::thread worker([&] {
    station.LinkFailed = true;
    panel.SetText(id::kStatusLine, "打开端口失败");
    panel.SetEnabled(id::kDownload, false);
  });
  worker.join();
  ASSERT_TRUE(test::WaitUntil([&] { return status->text() == QStringLiteral("打开端口失败"); }));
  EXPECT_EQ(status->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_FALSE(Ctl(id::kDownload)->isEnabled());
  station.LinkFailed = false;
  panel.SetText(id::kStatusLine, "编程器连接成功");
  Settle();
  EXPECT_EQ(status->palette().color(QPalette::Text), QColor(0, 0, 255));
}

// The wait cursor covers the window while an operation runs; afterwards every control has
// its own cursor back (the text cursor in the boxes).
TEST_F(MainWindowTest, WaitCursorWhileBusy) {
  station.BusyFlag = true;
  window->UpdateCursor();
  Settle();
  EXPECT_EQ(Ctl(id::kAutoProgram)->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(Ctl(id::kStartAddress)->cursor().shape(), Qt::WaitCursor);
  station.BusyFlag = false;
  window->UpdateCursor();
  Settle();
  EXPECT_EQ(Ctl(id::kAutoProgram)->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(Ctl(id::kStartAddress)->cursor().shape(), Qt::IBeamCursor);
  EXPECT_EQ(Ctl(id::kLinkLabel)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, EscapeEndsTheWindow) {
  QTest::keyClick(Ctl(id::kClearCount), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->result(), QDialog::Rejected);
}

// The keyboard reaches the same handling as the mouse: the arrow keys move through a radio
// group without choosing, Space chooses. OTP chosen this way forces 5.0V and 12V and
// disables the options an OTP chip does not have.
TEST_F(MainWindowTest, KeyboardChoiceOfOtpRunsTheChipTypeRules) {
  for (int on : {id::kChipMtp, id::kVdd33, id::kVppVcc, id::kEnableSmart}) {
    panel.SetChecked(on, true);
  }
  Settle();
  Ctl(id::kChipMtp)->setFocus();
  QTest::keyClick(Ctl(id::kChipMtp), Qt::Key_Up);
  ASSERT_EQ(window->focusWidget(), Ctl(id::kChipOtp));
  EXPECT_FALSE(panel.Checked(id::kChipOtp)) << "an arrow only moves the focus";
  QTest::keyClick(window->focusWidget(), Qt::Key_Space);
  Settle();

  EXPECT_TRUE(panel.Checked(id::kChipOtp));
  EXPECT_FALSE(panel.Checked(id::kChipMtp));
  for (int on : {id::kVdd50, id::kVpp12}) EXPECT_TRUE(Ctl<QAbstractButton>(on)->isChecked()) << on;
  for (int off : {id::kVdd33, id::kVppVcc}) {
    EXPECT_FALSE(Ctl<QAbstractButton>(off)->isChecked()) << off;
  }
  for (int mtpOnly : {id::kSam, id::kCalm, id::kAutoLdcProtect, id::kAutoHardwareProtect,
                      id::kEnableSmart, id::kEraseMtp, id::kHardwareProtect, id::kLdcProtect,
                      id::kVdd33, id::kVppVcc}) {
    EXPECT_FALSE(Ctl(mtpOnly)->isEnabled()) << mtpOnly;
  }
  EXPECT_EQ(Ctl<QLineEdit>(id::kVddText)->text(), QStringLiteral("5.0"));
  EXPECT_EQ(Ctl<QLineEdit>(id::kVppText)->text(), QStringLiteral("12.0"));

  // The arrows skip what is disabled: with 3.3V disabled, 5.0V keeps the focus.
  Ctl(id::kVdd50)->setFocus();
  QTest::keyClick(Ctl(id::kVdd50), Qt::Key_Right);
  EXPECT_EQ(window->focusWidget(), Ctl(id::kVdd50));
}

// Space on a check box or radio button is a click: the window's rule for it runs.
TEST_F(MainWindowTest, SpaceOnCheckBoxesAndRadioButtonsIsAClick) {
  QTest::keyClick(Ctl(id::kIdEnable), Qt::Key_Space);
  Settle();
  EXPECT_TRUE(panel.Checked(id::kIdEnable));
  EXPECT_TRUE(Ctl(id::kIdStart)->isEnabled());
  QTest::keyClick(Ctl(id::kVdd33), Qt::Key_Space);
  QTest::keyClick(Ctl(id::kVppVcc), Qt::Key_Space);
  Settle();
  EXPECT_EQ(Ctl<QLineEdit>(id::kVddText)->text(), QStringLiteral("3.3"));
  EXPECT_EQ(Ctl<QLineEdit>(id::kVppText)->text(), QStringLiteral("VCC"));
  QTest::keyClick(Ctl(id::kCom2), Qt::Key_Space);
  EXPECT_EQ(starter.ports, std::vector<std::string>{"COM2"});
  QTest::keyClick(Ctl(id::kReadProtect), Qt::Key_Space);
  EXPECT_TRUE(starter.codes.empty()) << "push buttons act on Enter and clicks";
}

// Pasted and dropped text meets the same filter as typed text.
TEST_F(MainWindowTest, PastedAndDroppedTextIsFilteredAsTyped) {
  struct Case {
    int box;
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {id::kStartAddress, "0x1a00", "01A00"},
      {id::kEndAddress, "hello world", "ED"},
      {id::kSuccessCount, "12ab-34", "1234"},
      {id::kIdRomAddress, "F0 0g", "F00"},
      {id::kFilePath, "/tmp/a b-c.hex", "/tmp/a b-c.hex"},
  };
  enum class Way { kCtrlV, kMenuPaste, kDrop };
  for (Way way : {Way::kCtrlV, Way::kMenuPaste, Way::kDrop}) {
    for (const Case& c : cases) {
      auto* box = Ctl<QLineEdit>(c.box);
      box->clear();
      const QString text = QString::fromUtf8(c.text);
      switch (way) {
        case Way::kCtrlV:
          QGuiApplication::clipboard()->setText(text);
          QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
          break;
        case Way::kMenuPaste:
          QGuiApplication::clipboard()->setText(text);
          box->paste();  // what the context menu's 粘贴 does
          break;
        case Way::kDrop: {
          QMimeData data;
          data.setText(text);
          QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
          QApplication::sendEvent(box, &enter);
          QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(box, &drop);
          break;
        }
      }
      EXPECT_EQ(box->text(), QString::fromUtf8(c.kept)) << c.box << " way " << int(way);
      EXPECT_EQ(panel.Text(c.box), c.kept) << c.box << " way " << int(way);
    }
  }
  // What the program writes into a read-only box is shown as it is.
  panel.SetText(id::kStatusLine, "编程器连接成功 0x12");
  Settle();
  EXPECT_EQ(Ctl<QLineEdit>(id::kStatusLine)->text(), QStringLiteral("编程器连接成功 0x12"));
}

// A key release counts only when its press went to the same control: the Enter that closes
// a message box must not reach the button that opened it as a new request.
TEST_F(MainWindowTest, EnterCountsOnlyWhenPressedOnTheSameControl) {
  struct Case {
    int control;
    int code;
  };
  for (const Case& c : {Case{id::kReadProtect, 11}, Case{id::kViewAddress, 51}}) {
    starter.codes.clear();
    QTest::keyRelease(Ctl(c.control), Qt::Key_Return);
    QTest::keyPress(Ctl(id::kClearCount), Qt::Key_Return);
    QTest::keyRelease(Ctl(c.control), Qt::Key_Return);
    EXPECT_TRUE(starter.codes.empty()) << c.control;
    QTest::keyClick(Ctl(c.control), Qt::Key_Return);
    EXPECT_EQ(starter.codes, std::vector<int>{c.code}) << c.control;
  }
}

// While an operation runs a port click is refused, and the port buttons stay as they were,
// by mouse and by keyboard; the probe the window hands on checks nothing by itself either.
TEST_F(MainWindowTest, ARefusedPortClickKeepsThePortButtons) {
  panel.SetChecked(id::kCom1, true);
  Settle();
  station.BusyFlag = true;
  Click(id::kCom3);
  QTest::keyClick(Ctl(id::kCom3), Qt::Key_Space);
  Settle();
  EXPECT_TRUE(starter.ports.empty());
  EXPECT_TRUE(panel.Checked(id::kCom1));
  EXPECT_FALSE(panel.Checked(id::kCom3));
  EXPECT_TRUE(Ctl<QAbstractButton>(id::kCom1)->isChecked());
  EXPECT_FALSE(Ctl<QAbstractButton>(id::kCom3)->isChecked());

  station.BusyFlag = false;
  Click(id::kCom3);
  Settle();
  EXPECT_EQ(starter.ports, std::vector<std::string>{"COM3"});
  EXPECT_TRUE(panel.Checked(id::kCom1)) << "the session checks the port it accepts";
}

// The header and all 16 rows fit the list at its place, in blue, without a scroll bar; the
// focus lands on the list, not on the status line with its text selected.
TEST_F(MainWindowTest, MemoryViewShowsAllSixteenRowsInBlue) {
  station.WriterFound = true;
  auto* status = Ctl<QLineEdit>(id::kStatusLine);
  panel.SetText(id::kStatusLine, "当前显示代码区段:  00000~000FF");
  Settle();
  Ctl(id::kShowMemory)->setFocus();
  Click(id::kShowMemory);
  Settle();
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < 16; ++r) {
    std::vector<std::string> row{QStringLiteral("%1").arg(r * 16, 5, 16, QChar(u'0')).toUpper().toStdString()};
    for (int c = 0; c < 16; ++c) {
      row.push_back(QStringLiteral("%1").arg((r * 16 + c) & 0xFF, 2, 16, QChar(u'0')).toUpper().toStdString());
    }
    rows.push_back(row);
  }
  panel.SetListRows(id::kCodeViewList, rows);
  Settle();

  auto* list = Ctl<QTableWidget>(id::kCodeViewList);
  EXPECT_EQ(list->geometry(), QRect(20, 25, 463, 245));
  ASSERT_EQ(list->rowCount(), 16);
  const QRect inside = list->viewport()->rect();
  for (int r = 0; r < 16; ++r) {
    EXPECT_TRUE(inside.contains(list->visualItemRect(list->item(r, 0)))) << "row " << r;
  }
  EXPECT_EQ(list->item(15, 0)->text(), QStringLiteral("000F0"));
  EXPECT_FALSE(list->verticalScrollBar()->isVisible());
  EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0, 0, 255));

  EXPECT_NE(window->focusWidget(), status);
  EXPECT_TRUE(status->selectedText().isEmpty());
  SaveScreenshot(QStringLiteral("memory-view-16-rows.png"));
}

// The colour belongs to the text: the reset text set while LinkFailed was set stays red
// even when the next step clears the flag before the line is repainted.
TEST_F(MainWindowTest, StatusColourIsTakenWhenTheTextIsSet) {
  auto* status = Ctl<QLineEdit>(id::kStatusLine);
  std::thread listener([&] {
    station.LinkFailed = true;
    panel.SetText(id::kStatusLine,
                  "OK,检测到 KVL-V2.0A 已复位!请点击[下载文件代码]按钮以刷新编程器内存代码");
    station.LinkFailed = false;  // the configuration read that follows starts afresh
  });
  listener.join();
  Settle();
  EXPECT_EQ(status->palette().color(QPalette::Text), QColor(255, 0, 0));
  panel.SetText(id::kStatusLine, "编程器连接成功");
  Settle();
  EXPECT_EQ(status->palette().color(QPalette::Text), QColor(0, 0, 255));
}

}  // namespace
}  // namespace kvl
