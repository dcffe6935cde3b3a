// The window program as kvlwriter --virtual runs it, on Qt's offscreen platform: start-up
// finds the built-in virtual writer on COM1 and shows its options; a reset announced by the
// writer shows the reset text within a few timer ticks.
#include <gtest/gtest.h>

#include <QPixmap>
#include <cstdlib>
#include <filesystem>

#include "app/window_run.h"
#include "gui/programmer_app.h"
#include "gui/qt_operator.h"
#include "sim/virtual_line.h"
#include "window_checks.h"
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
  ASSERT_TRUE(TakeArgument(argc, argv, "--virtual"));
  EXPECT_EQ(argc, 1) << "--virtual is taken out of the arguments";
  WindowRun run(station, panel, op);
  std::string why;
  auto line = VirtualLine::Start(run.Ports(), &why);
  ASSERT_NE(line, nullptr) << why;
  run.UseLine(*line, VirtualLine::kPortName);
  VirtualWriter* writer = &line->Writer();

  auto window = BuildMainWindow(station, panel, op, run);
  op.SetOwner(window.get());
  run.Start(window->Window());
  window->show();

  test::ExpectDetectedOnCom1(*window);

  std::filesystem::create_directories(KVL_ARTIFACT_DIR);
  window->grab().save(QString(KVL_ARTIFACT_DIR) + "/window_virtual_detected.png");

  writer->AnnounceReset();
  test::ExpectResetShown(*window);

  op.Close();
  window->close();
  run.Finish(panel);
  EXPECT_TRUE(std::filesystem::is_empty(configDir)) << "virtual mode saves no port";
  std::filesystem::remove_all(configDir);
}

}  // namespace
}  // namespace kvl
