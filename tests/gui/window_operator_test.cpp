// The window with its real Operator: message boxes answered by key, the progress bar under
// the status line, beeps through the tone player, Qt's own dialogs in Chinese, the icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/programmer_app.h"
#include "gui/qt_operator.h"
#include "gui/tone_player.h"
#include "gui/transfer_bar.h"
#include "gui_test_support.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// Records the tones instead of playing them.
class RecordingTones : public TonePlayer {
 public:
  void Play(int frequencyHz, int milliseconds) override {
    std::lock_guard lock(mutex);
    tones.emplace_back(frequencyHz, milliseconds);
  }
  std::mutex mutex;
  std::vector<std::pair<int, int>> tones;
};

class CountingStarter : public OperationStarter {
 public:
  void StartOperation(std::uint8_t code) override { codes.push_back(code); }
  void DetectWriter(const std::string&) override {}
  void StartListener() override {}
  std::vector<int> codes;
};

void SaveArtifact(QWidget& widget, const QString& name) {
  QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
  EXPECT_TRUE(widget.grab().save(QStringLiteral(KVL_ARTIFACT_DIR "/") + name));
}

class WindowOperatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApp();
    auto recorder = std::make_unique<RecordingTones>();
    tones = recorder.get();
    op = std::make_unique<QtOperator>(panel, std::move(recorder));
    window = BuildMainWindow(station, panel, *op, starter);
    op->SetOwner(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { op->Close(); }

  QWidget* Ctl(int id) { return window->Control(id); }

  Station station;
  Panel panel;
  RecordingTones* tones = nullptr;
  std::unique_ptr<QtOperator> op;
  CountingStarter starter;
  std::unique_ptr<CProgrammerDlg> window;
};

// Enter on 自动编程 opens the rewritten-memory message; Enter closes it on its press, and
// its release reaches the button again: that must not open the message a second time.
TEST_F(WindowOperatorTest, EnterOnAMessageBoxOpenedByAButtonOpensItOnce) {
  station.MemoryRewritten = true;
  int boxes = 0;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    ++boxes;
    QTest::keyPress(box, Qt::Key_Return);  // its release goes to the button below
  });
  closer.start();

  QWidget* button = Ctl(id::kAutoProgram);
  QTest::keyPress(button, Qt::Key_Return);
  QTest::keyRelease(button, Qt::Key_Return);  // opens the box; the closer answers it
  QTest::keyRelease(button, Qt::Key_Return);  // the release of the Enter that closed it
  QTest::qWait(50);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(starter.codes.empty());
}

// The worker reports progress from its own thread; the bar under the status line follows
// and disappears when the transfer ends. The window's controls keep their places.
TEST_F(WindowOperatorTest, ProgressBarShowsDuringATransferAndHidesAfter) {
  TransferBar* bar = window->ProgressBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->parentWidget(), Ctl(id::kStatusGroup));
  const QRect status = Ctl(id::kStatusLine)->geometry();
  EXPECT_GT(bar->geometry().top(), status.bottom());
  EXPECT_TRUE(Ctl(id::kStatusGroup)->rect().contains(bar->geometry()));

  std::thread([&] {
    op->SetStatusText("[双击这里中断下载] 已下载 00C00 字节");
    op->ReportProgress({"download", 0x0C00, 0x2000});
  }).join();
  ASSERT_TRUE(test::WaitUntil([&] { return bar->isVisible() && bar->Permille() == 375; }));
  EXPECT_EQ(bar->Stage(), "download");
  SaveArtifact(*window, QStringLiteral("progress-bar.png"));

  std::thread([&] {
    op->ReportProgress({"download", 0x2000, 0x2000});
    op->EndProgress();
  }).join();
  EXPECT_TRUE(test::WaitUntil([&] { return !bar->isVisible(); }));
  EXPECT_EQ(Ctl(id::kStatusLine)->geometry(), status);
}

TEST_F(WindowOperatorTest, BeepsGoThroughTheTonePlayer) {
  std::thread([&] {
    op->Beep(1000, 500);
    for (int i = 0; i < 4; ++i) op->Beep(1000, 100);
  }).join();
  std::lock_guard lock(tones->mutex);
  EXPECT_EQ(tones->tones, (std::vector<std::pair<int, int>>{
                              {1000, 500}, {1000, 100}, {1000, 100}, {1000, 100}, {1000, 100}}));
}

// The samples of a tone: its length, its pitch (two zero crossings a period), its volume,
// and a quiet start and end.
TEST(ToneSamplesTest, LengthPitchAndVolume) {
  struct Case {
    int hz, ms;
    std::size_t samples;
  };
  for (const Case& c : {Case{1000, 500, 24000}, Case{1000, 100, 4800}, Case{440, 250, 12000},
                        Case{1000, 0, 0}, Case{0, 100, 0}}) {
    const std::vector<std::int16_t> s = ToneSamples(c.hz, c.ms);
    ASSERT_EQ(s.size(), c.samples) << c.hz << " Hz " << c.ms << " ms";
    if (s.empty()) continue;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
      if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    const int expected = 2 * c.hz * c.ms / 1000;
    EXPECT_NEAR(crossings, expected, 3) << c.hz << " Hz";
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    EXPECT_GT(*hi, 5000);
    EXPECT_LT(*hi, 16000);
    EXPECT_LT(*lo, -5000);
    EXPECT_LT(std::abs(s.front()), 100);
    EXPECT_LT(std::abs(s.back()), 500);
  }
}

// Without a sound device (as on a build machine) a tone costs nothing and says nothing;
// with one, it plays and returns.
TEST(ToneSamplesTest, TheSoundSystemPlayerReturns) {
  AlsaTonePlayer player;
  player.Play(1000, 20);
  player.Play(1000, 0);
}

// Qt's own texts are Chinese: the file dialog and the edit boxes' context menu.
TEST_F(WindowOperatorTest, QtDialogsAndMenusSpeakChinese) {
  auto* app = dynamic_cast<CProgrammerApp*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->QtTranslated()) << "qtbase_zh_CN.qm not found";

  std::unique_ptr<QMenu> menu(qobject_cast<QLineEdit*>(Ctl(id::kStartAddress))
                                  ->createStandardContextMenu());
  QStringList actions;
  for (QAction* action : menu->actions()) actions << action->text();
  EXPECT_TRUE(actions.join(u'|').contains(QStringLiteral("粘贴"))) << actions.join(u'|').toStdString();

  QFileDialog dialog(window.get(), QString(), QDir::tempPath(),
                     QStringLiteral("hex文件 (*.hex *.HEX)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QStringList labels;
  for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  const QString all = labels.join(u'|');
  EXPECT_TRUE(all.contains(QStringLiteral("文件名")) || all.contains(QStringLiteral("查看")))
      << all.toStdString();
  SaveArtifact(dialog, QStringLiteral("file-dialog-chinese.png"));
  dialog.reject();
}

TEST_F(WindowOperatorTest, TheWindowHasTheProgramsIcon) {
  const QIcon icon = window->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(32, 32).toImage();
  ASSERT_FALSE(image.isNull());
  // Drawn, not blank: the chip's dark body is in the middle.
  EXPECT_LT(qGray(image.pixel(16, 24)), 100);
  QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
  EXPECT_TRUE(icon.pixmap(128, 128).save(QStringLiteral(KVL_ARTIFACT_DIR "/window-icon.png")));
}

}  // namespace
}  // namespace kvl
