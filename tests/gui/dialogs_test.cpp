// The password and product code dialogs, the Qt Operator's blocking calls from a worker,
// and the file dialog filters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <future>
#include <thread>

#include "app/panel.h"
#include "gui/chk_password_dlg.h"
#include "gui/file_filter.h"
#include "gui/qt_operator.h"
#include "gui/set_password_dlg.h"
#include "gui/set_snc_dlg.h"
#include "gui/text_cut.h"
#include "gui_test_support.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

class DialogsTest : public ::testing::Test {
 protected:
  // A Qt application must exist before any of these dialogs is built.
  void SetUp() override { test::EnsureGuiApp(); }
};

void SaveScreenshot(QWidget& dialog, const QString& name) {
  QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(KVL_ARTIFACT_DIR "/") + name));
}

// Finds the push button named "ok"; it returns null if the dialog has none.
QPushButton* OkOf(QDialog& dialog) { return dialog.findChild<QPushButton*>(QStringLiteral("ok")); }

TEST_F(DialogsTest, EntriesAreCutToEightBytes) {
  CChkPassWord check;
  // Nine digits are typed and only the first eight are kept.
  QTest::keyClicks(check.Entry(), QStringLiteral("123456789"));
  EXPECT_EQ(check.Password(), "12345678");
  EXPECT_EQ(check.Entry()->echoMode(), QLineEdit::Password);

  CSetSnc snc;
  // "517382645" has nine characters and keeps eight, "51738264"; "abcd1234x" keeps "ABCD1234".
  QTest::keyClicks(snc.AccessCodeEntry(), QStringLiteral("517382645"));
  QTest::keyClicks(snc.CodeEntry(), QStringLiteral("abcd1234x"));
  EXPECT_EQ(snc.AccessCode(), "51738264");
  EXPECT_EQ(snc.Code(), "ABCD1234");  // typed in upper case
  EXPECT_EQ(snc.AccessCodeEntry()->echoMode(), QLineEdit::Password);
  SaveScreenshot(check, QStringLiteral("dialog-check-password.png"));
  SaveScreenshot(snc, QStringLiteral("dialog-product-code.png"));

  // A character is never split: the cut counts the bytes the writer stores (GBK), where
  // each of these characters takes two.
  EXPECT_EQ(CutEntry(QStringLiteral("ééééé")), "éééé");
  // Five two-byte characters make 10 bytes, and the cut stops at four of them, 8 bytes.
  EXPECT_EQ(CutEntry(QStringLiteral("密码密码密")), "密码密码");
  // "a" takes 1 byte and 密码密 take 6, 7 in all; the next 码 would make 9, so it is dropped rather
  // than split.
  EXPECT_EQ(CutEntry(QStringLiteral("a密码密码")), "a密码密");
}

TEST_F(DialogsTest, NewPasswordMismatchEmptiesBothFieldsAndStaysOpen) {
  CSetPassWord dialog;
  dialog.show();
  SaveScreenshot(dialog, QStringLiteral("dialog-new-password.png"));
  QTest::keyClicks(dialog.FirstEntry(), QStringLiteral("12345678"));
  QTest::keyClicks(dialog.SecondEntry(), QStringLiteral("12345679"));
  {
    // The answerer clicks 确定 on the warning box and lives only inside this block, so it stops
    // answering later boxes.
    test::MessageBoxAnswerer answerer(QStringLiteral("确定"));
    QTest::mouseClick(OkOf(dialog), Qt::LeftButton);
    ASSERT_TRUE(test::WaitUntil([&] { return answerer.Answered(); }));
    EXPECT_EQ(answerer.caption, QStringLiteral("输入错误"));
    EXPECT_EQ(answerer.text, QStringLiteral("新密码两次输入不相同,请重新输入!"));
    EXPECT_EQ(answerer.icon, QMessageBox::Warning);
  }
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.FirstEntry()->text(), QString());
  EXPECT_EQ(dialog.SecondEntry()->text(), QString());
  // After the mismatch, focus goes back to the first entry for the new try.
  EXPECT_EQ(dialog.focusWidget(), dialog.FirstEntry());

  // Entries that agree on their first 8 characters are the same password.
  QTest::keyClicks(dialog.FirstEntry(), QStringLiteral("abcdefgh1"));
  QTest::keyClicks(dialog.SecondEntry(), QStringLiteral("abcdefgh2"));
  // Both entries cut to "abcdefgh", so they match and the dialog accepts.
  QTest::mouseClick(OkOf(dialog), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Password(), "abcdefgh");
}

// A worker asking a question waits until the person answers on the GUI thread.
TEST_F(DialogsTest, MessageBoxFromAWorkerBlocksUntilAnswered) {
  Panel panel;
  QtOperator op(panel);
  // The answerer is set up before the worker asks, and it presses 否.
  test::MessageBoxAnswerer answerer(QStringLiteral("否"));
  auto answer = std::async(std::launch::async, [&] {
    return op.MessageBox("确实要完全擦除当前存储器么?", "初始化存储器", Icon::kQuestion,
                         Buttons::kYesNo);
  });
  ASSERT_TRUE(test::WaitUntil(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.caption, QStringLiteral("初始化存储器"));
  EXPECT_EQ(answer.get(), Answer::kNo);

  // Status text from the operator ends up in the panel's status line.
  op.SetStatusText("请选择编程操作");
  EXPECT_EQ(panel.Text(id::kStatusLine), "请选择编程操作");
}

// After the window has ended, a worker still finishing gets No without waiting for anyone.
TEST_F(DialogsTest, QuestionsAfterTheWindowEndedAreAnsweredNo) {
  Panel panel;
  QtOperator op(panel);
  // With the operator closed first, no answerer is needed: the 30-second bound fails the test if
  // the worker hangs, and a password request gives nullopt.
  op.Close();
  auto answer = std::async(std::launch::async, [&] {
    return op.MessageBox("确实要完全擦除当前存储器么?", "初始化存储器", Icon::kQuestion,
                         Buttons::kYesNo);
  });
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(answer.get(), Answer::kNo);
  EXPECT_EQ(op.AskPassword(), std::nullopt);
}

TEST_F(DialogsTest, FiltersBecomeQtFilters) {
  // Each description|pattern pair becomes "description (patterns)" and "||" ends the list; the
  // description's own "(*.*)" is replaced by the real pattern, so "OBJ文件(*.*)|*.obj" turns into
  // "OBJ文件 (*.obj *.OBJ)".
  EXPECT_EQ(
      ToQtFilter("hex文件(*.hex)|*.hex|OBJ文件(*.*)|*.obj|BIN文件(*.*)|*.bin|KVL文件(*.*)|*.kvl||"),
      QStringLiteral("hex文件 (*.hex *.HEX);;OBJ文件 (*.obj *.OBJ);;BIN文件 (*.bin *.BIN);;"
                     "KVL文件 (*.kvl *.KVL)"));
  // A ";"-separated list gives each pattern its own upper-case form.
  EXPECT_EQ(ToQtFilter("All|*.a;*.b||"), QStringLiteral("All (*.a *.A *.b *.B)"));
  // An empty filter string gives an empty Qt filter.
  EXPECT_EQ(ToQtFilter(""), QString());
}

}  // namespace
}  // namespace kvl
