// The counter dialog (SetCount) and the master chip confirmation (CMchipSet), driven by
// mouse, keyboard and paste; and both asked from a worker through the Qt Operator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <future>

#include "app/panel.h"
#include "gui/mchip_set_dlg.h"
#include "gui/qt_operator.h"
#include "gui/set_count_dlg.h"
#include "gui_test_support.h"

namespace kvl {
namespace {

class ConfigDialogsTest : public ::testing::Test {
 protected:
  // Every test here builds widgets, so a Qt application must exist before the first dialog is
  // constructed.
  void SetUp() override { test::EnsureGuiApp(); }
};

// Creates the artifact folder if needed and saves the dialog's rendered picture there; a failed
// save fails the test instead of passing silently.
void SaveScreenshot(QWidget& dialog, const QString& name) {
  QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(KVL_ARTIFACT_DIR "/") + name));
}

// Looks the button up by its object name, such as "ok" or "cancel"; it returns null when no child
// has that name.
QPushButton* ButtonOf(QDialog& dialog, const char* name) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The text goes through the clipboard and Ctrl+V, so the entry checks it as one paste rather than
// key by key, which is how a paste like "1x" can be refused as a whole.
void Paste(QLineEdit* entry, const QString& text) {
  QApplication::clipboard()->setText(text);
  entry->setFocus();
  QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
}

// Success "12", failure "3", maximum "10000" with the maximum switch off: the values each counter
// dialog opens with.
const Operator::CounterEntry kInitial{"12", "3", "10000", false};

TEST_F(ConfigDialogsTest, SetCountOpensWithTheValuesAndTakesDigitsOnly) {
  SetCount dialog(kInitial);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置计数器"));
  EXPECT_EQ(dialog.SuccessEntry()->text(), QStringLiteral("12"));
  EXPECT_EQ(dialog.FailureEntry()->text(), QStringLiteral("3"));
  EXPECT_EQ(dialog.MaximumEntry()->text(), QStringLiteral("10000"));
  EXPECT_FALSE(dialog.MaximumSwitch()->isChecked());
  SaveScreenshot(dialog, QStringLiteral("dialog-set-counter.png"));

  dialog.SuccessEntry()->clear();
  // Only the digits get through, so typing "4a5-6" into the emptied entry leaves "456".
  QTest::keyClicks(dialog.SuccessEntry(), QStringLiteral("4a5-6"));
  EXPECT_EQ(dialog.SuccessEntry()->text(), QStringLiteral("456"));

  dialog.MaximumEntry()->clear();
  Paste(dialog.MaximumEntry(), QStringLiteral("98765"));
  EXPECT_EQ(dialog.MaximumEntry()->text(), QStringLiteral("98765"));
  Paste(dialog.MaximumEntry(), QStringLiteral("1x"));  // refused as a whole
  EXPECT_EQ(dialog.MaximumEntry()->text(), QStringLiteral("98765"));

  // The failure entry still holds "3", so the typed digits are appended to it, and the cut keeps
  // "3" plus the first fourteen typed digits.
  QTest::keyClicks(dialog.FailureEntry(), QStringLiteral("12345678901234567"));
  EXPECT_EQ(dialog.Entry().failure, "312345678901234");  // the first 15 characters
}

TEST_F(ConfigDialogsTest, SetCountByKeyboard) {
  SetCount dialog(kInitial);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // Focus arrives only after the window becomes active, so the test waits for it; the tab order
  // then runs success, failure, maximum, switch.
  ASSERT_TRUE(test::WaitUntil([&] { return dialog.SuccessEntry()->hasFocus(); }));
  QTest::keyClick(&dialog, Qt::Key_Tab);
  EXPECT_TRUE(dialog.FailureEntry()->hasFocus());
  QTest::keyClick(&dialog, Qt::Key_Tab);
  EXPECT_TRUE(dialog.MaximumEntry()->hasFocus());
  QTest::keyClick(&dialog, Qt::Key_Tab);
  EXPECT_TRUE(dialog.MaximumSwitch()->hasFocus());
  QTest::keyClick(dialog.MaximumSwitch(), Qt::Key_Space);
  EXPECT_TRUE(dialog.MaximumSwitch()->isChecked());
  // Return accepts through the default button even from an entry, and the untouched success value
  // "12" comes back unchanged.
  QTest::keyClick(dialog.MaximumEntry(), Qt::Key_Return);  // the default button
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const Operator::CounterEntry entry = dialog.Entry();
  EXPECT_EQ(entry.success, "12");
  EXPECT_TRUE(entry.maximumEnabled);
}

TEST_F(ConfigDialogsTest, SetCountByMouse) {
  struct Case {
    const char* button;
    QDialog::DialogCode result;
  } cases[] = {{"ok", QDialog::Accepted}, {"cancel", QDialog::Rejected}};
  for (const auto& c : cases) {
    SetCount dialog(kInitial);
    dialog.show();
    // The click lands 6 pixels from the left edge at half height, on the check box's indicator, so
    // it toggles the switch.
    QTest::mouseClick(dialog.MaximumSwitch(), Qt::LeftButton, {},
                      QPoint(6, dialog.MaximumSwitch()->height() / 2));
    EXPECT_TRUE(dialog.MaximumSwitch()->isChecked());
    // After the switch is toggled, "ok" must accept and "cancel" must reject.
    QTest::mouseClick(ButtonOf(dialog, c.button), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), c.result);
  }
}

// Every field stays fixed and only the flags byte changes, so the differences between cases come
// from the flags alone.
Operator::MasterChipSettings MasterSettings(std::uint8_t flags) {
  return {2, 0x01, 0x39, flags, "0FC00", "100", "1", "25", "5000"};
}

TEST_F(ConfigDialogsTest, CMchipSetShowsTheMarks) {
  struct Case {
    std::uint8_t flags;
    std::vector<std::pair<int, QString>> values;
    const char* screenshot;
  } cases[] = {
      {0x19,
       {{1008, "串行MTP芯片(FLASH类型)"}, {157, "5.0V"}, {1029, "12.0V"}, {1022, "√"},
        {1023, "√"}, {1026, "×"}, {1013, "√"}, {1004, "0FC00"}, {1014, "√"}, {1006, "25"},
        {1015, "√"}, {1007, "5000"}, {1017, "开启"}, {1018, "关闭"}},
       "dialog-master-chip.png"},
      {0x02,
       {{1013, "×"}, {1004, "×"}, {1005, "×"}, {1028, "×"}, {1014, "停止计数"}, {1006, "×"},
        {1015, "×"}, {1007, "×"}, {1017, "关闭"}},
       "dialog-master-chip-paused.png"},
  };
  for (const auto& c : cases) {
    CMchipSet dialog(MasterSettings(c.flags));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("请确认母片脱机编程设置"));
    // Each listed control id is compared with the text the dialog shows for it, and the id is
    // printed on a mismatch.
    for (const auto& [id, value] : c.values) EXPECT_EQ(dialog.Value(id), value) << id;
    EXPECT_EQ(ButtonOf(dialog, "ok")->text(), QStringLiteral("确    定"));
    EXPECT_EQ(ButtonOf(dialog, "cancel")->text(), QStringLiteral("取    消"));
    SaveScreenshot(dialog, QString::fromLatin1(c.screenshot));
  }
}

TEST_F(ConfigDialogsTest, CMchipSetByKeyboardAndMouse) {
  struct Case {
    int key;            // 0: mouse on `button`
    const char* button;
    QDialog::DialogCode result;
  } cases[] = {
      {Qt::Key_Return, nullptr, QDialog::Accepted},
      {Qt::Key_Escape, nullptr, QDialog::Rejected},
      {0, "ok", QDialog::Accepted},
      {0, "cancel", QDialog::Rejected},
  };
  for (const auto& c : cases) {
    CMchipSet dialog(MasterSettings(0));
    dialog.show();
    if (c.key != 0) {
      // Return goes to the default button and accepts, while Escape rejects.
      QTest::keyClick(&dialog, static_cast<Qt::Key>(c.key));
    } else {
      QTest::mouseClick(ButtonOf(dialog, c.button), Qt::LeftButton);
    }
    EXPECT_EQ(dialog.result(), c.result);
  }
}

// A worker asking either dialog waits until it is answered on the GUI thread.
TEST_F(ConfigDialogsTest, WorkerWaitsForTheDialogs) {
  Panel panel;
  QtOperator op(panel);
  // Answers the next modal dialog once it shows (timers also fire inside its own loop).
  auto answerNext = [](std::function<void(QDialog*)> answer) {
    // The timer is created on the heap and removed with deleteLater once it has answered, so it
    // outlives the lambda that created it.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Ticks that come before the worker's dialog is up do nothing and leave the poll running.
      if (dialog == nullptr || !dialog->isVisible()) return;
      // The poll stops before answering, so closing this dialog cannot lead to a second answer.
      poll->stop();
      poll->deleteLater();
      answer(dialog);
    });
    poll->start();
  };

  // The answer is armed before the worker asks, so the poll is already running when the modal
  // dialog appears.
  answerNext([](QDialog* dialog) {
    auto* count = dynamic_cast<SetCount*>(dialog);
    ASSERT_NE(count, nullptr);
    count->SuccessEntry()->setText(QStringLiteral("7"));
    count->accept();
  });
  auto counters = std::async(std::launch::async, [&] { return op.AskCounterSettings(kInitial); });
  // The main thread waits with WaitUntil instead of get(), because blocking the GUI thread would
  // keep the dialog from ever showing.
  ASSERT_TRUE(test::WaitUntil(
      [&] { return counters.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  const auto entry = counters.get();
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->success, "7");
  // Only the success entry was edited, so the maximum keeps kInitial's "10000".
  EXPECT_EQ(entry->maximum, "10000");

  answerNext([](QDialog* dialog) { dialog->reject(); });
  auto master = std::async(std::launch::async, [&] { return op.ConfirmMasterChip(MasterSettings(0)); });
  ASSERT_TRUE(test::WaitUntil(
      [&] { return master.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  // Rejecting the master chip confirmation gives the worker false.
  EXPECT_FALSE(master.get());
}

}  // namespace
}  // namespace kvl
