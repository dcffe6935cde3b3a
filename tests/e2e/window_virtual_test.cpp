// The window program as kvlwriter --virtual runs it, on Qt's offscreen platform: start-up
// finds the built-in virtual writer on COM1 and shows its options; a reset announced by the
// writer shows the reset text within a few timer ticks.
#include <gtest/gtest.h>

#include <QPixmap>
#include <cstdlib>
#include <filesystem>

#include "app/window_run.h"
#include "gui/window_program.h"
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

  char name[] = "kvlwriter";
  char flag[] = "--virtual";
  char* argv[] = {name, flag, nullptr};
  int argc = 2;
  ASSERT_TRUE(TakeArgument(argc, argv, "--virtual"));
  EXPECT_EQ(argc, 1) << "--virtual is taken out of the arguments";
  WindowProgram program(true);
  ASSERT_NE(program.Line(), nullptr) << program.VirtualFailure();
  auto* window = &program.Window();
  window->show();

  test::ExpectDetectedOnCom1(*window);

  std::filesystem::create_directories(KVL_ARTIFACT_DIR);
  window->grab().save(QString(KVL_ARTIFACT_DIR) + "/window_virtual_detected.png");

  program.Line()->Writer().AnnounceReset();
  test::ExpectResetShown(*window);

  program.Close();
  EXPECT_TRUE(std::filesystem::is_empty(configDir)) << "virtual mode saves no port";
  std::filesystem::remove_all(configDir);
}

}  // namespace
}  // namespace kvl
