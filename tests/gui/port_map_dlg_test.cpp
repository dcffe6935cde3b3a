// The port mapping dialog, opened from the window's context menu and driven by mouse and
// keyboard over a fake /dev tree; what OK, Cancel and Escape leave in the settings file.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "app/port_map.h"
#include "app/port_tree.h"
#include "gui/port_map_dlg.h"
#include "gui/programmer_app.h"
#include "gui_test_support.h"
#include "platform/port_names.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

// Acts once on the next popup menu or modal dialog of type W that shows, also from inside
// the nested event loop that runs it.
template <typename W>
void OnNext(std::function<void(W*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    QWidget* shown = QApplication::activePopupWidget();
    if (shown == nullptr) shown = QApplication::activeModalWidget();
    auto* widget = dynamic_cast<W*>(shown);
    if (widget == nullptr || !widget->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(widget);
  });
  poll->start();
}

// Picks item `index` of a drop-down with the mouse: open the list, point at the item,
// click it. The list ignores a release within a double-click interval of its opening (the
// release of the click that opened it); the interval is shortened so no test waits it out.
void ChooseByMouse(QComboBox* box, int index) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int interval = hints->mouseDoubleClickInterval();
  hints->setMouseDoubleClickInterval(0);
  QTest::mouseClick(box, Qt::LeftButton);
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(test::WaitUntil([&] { return list->isVisible(); }));
  const QRect item = list->visualRect(list->model()->index(index, 0));
  QTest::mouseMove(list->viewport(), item.center());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  ASSERT_TRUE(test::WaitUntil([&] { return !list->isVisible(); }));
  hints->setMouseDoubleClickInterval(interval);
}

QPushButton* ButtonOf(QDialog* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

class IdleStarter : public OperationStarter {
 public:
  void StartOperation(std::uint8_t) override {}
  void DetectWriter(const std::string&) override {}
  void StartListener() override {}
};

class PortMapDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApp();
    window = BuildMainWindow(station, panel, op, starter);
    window->SetPortMap(&map);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  void WriteSettings(const std::string& text) {
    std::ofstream(tree.SettingsPath()) << text;
    settings.Load();
  }

  // Runs the dialog from the window, driven by drive; returns once it has closed.
  void RunDialog(std::function<void(CPortMapDlg*)> drive) {
    bool driven = false;
    OnNext<CPortMapDlg>([&](CPortMapDlg* dialog) {
      drive(dialog);
      driven = true;
    });
    window->ShowPortMap();
    EXPECT_TRUE(driven);
  }

  test::PortTree tree;
  SettingsFile settings{tree.SettingsPath()};
  PortMap map{settings, tree.Lister()};
  Station station;
  Panel panel;
  test::RecordingOperator op;
  IdleStarter starter;
  std::unique_ptr<CProgrammerDlg> window;
};

// The choices of every row over the tree: no mapping, the by-id name, then ttyUSB1,
// ttyACM0 (may not be opened), ttyS0, ttyUSB0.
constexpr int kById = 1;
constexpr int kAcm0 = 3;
constexpr int kUsb0 = 5;

TEST_F(PortMapDlgTest, OpensFromTheContextMenuAndSavesTheMouseChoice) {
  const std::string kept = "; hand-written\n[ports]\nCOM3=/dev/ttyUSB9 ; old adapter\n";
  WriteSettings(kept);
  QStringList menuItems;
  OnNext<QMenu>([&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) menuItems << action->text();
    }
    QAction* entry = menu->actions().last();
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  bool driven = false;
  OnNext<CPortMapDlg>([&](CPortMapDlg* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("端口映射"));
    EXPECT_EQ(dialog->Choice(0)->currentIndex(), 0);
    EXPECT_EQ(dialog->Choice(0)->currentText(), QStringLiteral("(默认) /dev/ttyS0"));
    EXPECT_EQ(dialog->Choice(2)->currentText(), QStringLiteral("/dev/ttyUSB9 (未找到该设备)"));
    ChooseByMouse(dialog->Choice(0), kById);
    ChooseByMouse(dialog->Choice(1), kUsb0);
    QTest::mouseClick(ButtonOf(dialog, "ok"), Qt::LeftButton);
    driven = true;
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), window->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(window.get(), &event);
  ASSERT_TRUE(driven);
  EXPECT_EQ(menuItems, (QStringList{QStringLiteral("关于 KVL20A(&A)..."), QStringLiteral("端口映射...")}));

  const std::string byId = tree.At("/dev/serial/by-id/usb-FTDI_A9-if00-port0");
  const std::string usb0 = tree.At("/dev/ttyUSB0");
  EXPECT_EQ(tree.FileText(), kept + "COM1=" + byId + "\nCOM2=" + usb0 + "\n");
  // The opener reads the same settings: the next click on COM1 opens the adapter.
  EXPECT_EQ(DevicePathFor("COM1", &settings), byId);
}

TEST_F(PortMapDlgTest, ArrowsSpaceAndEnterChooseAndSave) {
  WriteSettings("[ports]\nCOM2=" + tree.At("/dev/ttyUSB0") + "\n");
  RunDialog([&](CPortMapDlg* dialog) {
    // The focus lands once the dialog is active, which a loaded machine may take a moment to
    // tell it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_TRUE(dialog->Choice(0)->hasFocus());
    EXPECT_EQ(dialog->Choice(1)->currentIndex(), kUsb0);  // preselected
    QTest::keyClick(dialog->Choice(0), Qt::Key_Down);
    QTest::keyClick(dialog->Choice(0), Qt::Key_Down);
    QTest::keyClick(dialog, Qt::Key_Tab);
    EXPECT_TRUE(dialog->Choice(1)->hasFocus());
    // Back up to "no mapping": the key goes.
    for (int i = 0; i < kUsb0; ++i) QTest::keyClick(dialog->Choice(1), Qt::Key_Up);
    EXPECT_EQ(dialog->Choice(1)->currentIndex(), 0);
    // Space opens the list; arrows move in it and Enter takes the item, closing the list
    // only; the next Enter is the dialog's OK.
    QComboBox* com3 = dialog->Choice(2);
    com3->setFocus();
    QTest::keyClick(com3, Qt::Key_Space);
    ASSERT_TRUE(test::WaitUntil([&] { return com3->view()->isVisible(); }));
    for (int i = 0; i < kUsb0; ++i) QTest::keyClick(com3->view(), Qt::Key_Down);
    QTest::keyClick(com3->view(), Qt::Key_Return);
    ASSERT_TRUE(test::WaitUntil([&] { return !com3->view()->isVisible(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(com3->currentIndex(), kUsb0);
    QTest::keyClick(com3, Qt::Key_Return);
  });
  EXPECT_EQ(tree.FileText(), "[ports]\nCOM1=" + tree.At("/dev/ttyUSB1") + "\nCOM3=" +
                                 tree.At("/dev/ttyUSB0") + "\n");
  EXPECT_EQ(DevicePathFor("COM2", &settings), "/dev/ttyS1");
}

TEST_F(PortMapDlgTest, CancelAndEscapeChangeNothing) {
  const std::string written = "[ports]\nCOM1=" + tree.At("/dev/ttyUSB0") + "\n";
  for (const bool escape : {true, false}) {
    WriteSettings(written);
    RunDialog([&](CPortMapDlg* dialog) {
      QTest::keyClick(dialog->Choice(0), Qt::Key_Up);
      ChooseByMouse(dialog->Choice(3), kById);
      if (escape) {
        QTest::keyClick(dialog, Qt::Key_Escape);
      } else {
        QTest::mouseClick(ButtonOf(dialog, "cancel"), Qt::LeftButton);
      }
    });
    EXPECT_EQ(tree.FileText(), written) << escape;
    EXPECT_EQ(DevicePathFor("COM1", &settings), tree.At("/dev/ttyUSB0")) << escape;
  }
}

TEST_F(PortMapDlgTest, SaysWhichChoiceMayNotBeOpenedAndWhichPortTheEnvironmentSets) {
  ::setenv("KVLWRITER_COM4", "/dev/pts/7", 1);
  CPortMapDlg dialog(map.Rows());
  dialog.show();
  EXPECT_FALSE(dialog.Choice(3)->isEnabled());
  EXPECT_EQ(dialog.Hint()->text(), QStringLiteral("COM4: 由环境变量指定 KVLWRITER_COM4: /dev/pts/7"));
  dialog.Choice(1)->setCurrentIndex(kAcm0);
  EXPECT_EQ(dialog.Choice(1)->currentText(), QStringLiteral("/dev/ttyACM0 (无权打开)"));
  EXPECT_TRUE(dialog.Hint()->text().startsWith(QStringLiteral("COM2: 无权打开 (请将当前用户加入 dialout 组")))
      << dialog.Hint()->text().toStdString();
  dialog.Choice(0)->setCurrentIndex(kById);
  QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(KVL_ARTIFACT_DIR "/dialog-port-map.png")));
}

TEST_F(PortMapDlgTest, WithoutAPortMapTheMenuHoldsTheAboutBoxOnly) {
  window->SetPortMap(nullptr);
  QStringList menuItems;
  OnNext<QMenu>([&](QMenu* menu) {
    for (QAction* action : menu->actions()) menuItems << action->text();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), window->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(window.get(), &event);
  EXPECT_EQ(menuItems, QStringList{QStringLiteral("关于 KVL20A(&A)...")});
}

}  // namespace
}  // namespace kvl
