// The window program against kvlwriter-sim run as a separate process: the remembered port
// COM1 is mapped to the simulator's pseudo-terminal, start-up finds the writer there and
// shows its options, and a reset typed at the simulator shows the reset text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/window_program.h"
#include "window_checks.h"
#include "sim_writer.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

TEST(WindowSimTest, FindsTheSimulatorOnTheRememberedPortAndNoticesItsReset) {
  test::EnsureGuiApp();
  test::SimWriter sim(KVLWRITER_SIM);
  const std::string device = sim.Device();
  ASSERT_FALSE(device.empty());

  const std::filesystem::path configDir =
      std::filesystem::temp_directory_path() / ("kvl-window-sim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(configDir);
  std::ofstream(configDir / "kvlwriter.ini") << "[Software\\kvlwriter]\ncom-kvl20a=com1\n";
  ::setenv("KVLWRITER_CONFIG_DIR", configDir.c_str(), 1);
  ::setenv("KVLWRITER_COM1", device.c_str(), 1);

  WindowProgram program(false);
  auto* window = &program.Window();
  window->show();

  test::ExpectDetectedOnCom1(*window);

  ASSERT_TRUE(sim.Command("reset", "reset announced"));
  test::ExpectResetShown(*window);

  program.Close();
  ::unsetenv("KVLWRITER_COM1");
  std::ifstream saved(configDir / "kvlwriter.ini");
  std::string content((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_NE(content.find("com-kvl20a=com1"), std::string::npos) << content;
  std::filesystem::remove_all(configDir);
}

}  // namespace
}  // namespace kvl
