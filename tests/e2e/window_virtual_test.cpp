// The window program as kvlwriter --virtual runs it, on Qt's offscreen platform: start-up
// finds the built-in virtual writer on COM1 and shows its options; a reset announced by the
// writer shows the reset text within a few timer ticks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>

#include "cli/window_run.h"
#include "gui/programmer_app.h"
#include "gui/qt_operator.h"
#include "gui_test_support.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

TEST(WindowVirtualTest, StartsOnTheVirtualWriterAndNoticesItsReset) {
  test::EnsureGuiApp();
  const std::filesystem::path configDir =
      std::filesystem::temp_directory_path() / ("kvl-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(configDir);
  ::setenv("KVLWRITER_CONFIG_DIR", configDir.c_str(), 1);

  char program[] = "kvlwriter";
  char flag[] = "--virtual";
  char* argv[] = {program, flag, nullptr};
  int argc = 2;
  Station station;
  Panel panel;
  QtOperator op(panel);
  cli::WindowRun run(argc, argv, station, panel, op);
  EXPECT_EQ(argc, 1) << "--virtual is taken out of the arguments";
  VirtualWriter* writer = run.VirtualWriterInUse();
  ASSERT_NE(writer, nullptr);

  auto window = BuildMainWindow(station, panel, op, run);
  op.SetOwner(window.get());
  run.Start(window->Window());
  window->show();

  auto* status = qobject_cast<QLineEdit*>(window->Control(id::kStatusLine));
  ASSERT_NE(status, nullptr);
  const QString detected = QString::fromUtf8("OK, 已检测到 KVL-V2.0A 连接在端口 COM1");
  EXPECT_TRUE(test::WaitUntil([&] { return status->text() == detected; }, 30000))
      << status->text().toStdString();
  auto checked = [&](int id) {
    auto* button = qobject_cast<QAbstractButton*>(window->Control(id));
    return button != nullptr && button->isChecked();
  };
  EXPECT_TRUE(test::WaitUntil([&] { return checked(id::kAutoVerify); }, 10000));
  for (int on : {id::kCom1, id::kChipMtp, id::kVdd50, id::kVpp12, id::kSam, id::kAutoVerify,
                 id::kAutoReadProtect, id::kEnableSmart, id::kBuzzer}) {
    EXPECT_TRUE(checked(on)) << on;
  }

  std::filesystem::create_directories(KVL_ARTIFACT_DIR);
  window->grab().save(QString(KVL_ARTIFACT_DIR) + "/window_virtual_detected.png");

  writer->AnnounceReset();
  const QString reset = QString::fromUtf8(
      "OK,检测到 KVL-V2.0A 已复位!请点击[下载文件代码]按钮以刷新编程器内存代码");
  EXPECT_TRUE(test::WaitUntil([&] { return status->text() == reset; }, 30000))
      << status->text().toStdString();

  op.Close();
  window->close();
  run.Finish(panel);
  EXPECT_TRUE(std::filesystem::is_empty(configDir)) << "virtual mode saves no port";
  std::filesystem::remove_all(configDir);
}

}  // namespace
}  // namespace kvl
