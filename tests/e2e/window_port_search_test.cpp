// The window's start-up with no remembered port, on a fake /dev tree: it probes the devices
// found, passes one on which nothing answers, and shows a kvlwriter-sim found on another as
// linked on COM1, mapping COM1 to it; with no writer anywhere it asks for a port click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gui/window_program.h"
#include "silent_port_tree.h"
#include "sim_writer.h"
#include "station/control_ids.h"
#include "window_checks.h"

namespace kvl {
namespace {

namespace fs = std::filesystem;

class WindowPortSearchTest : public ::testing::Test {
 protected:
  WindowPortSearchTest() {
    test::EnsureGuiApp();
    // The settings remember no port.
    std::ofstream(root / "config/kvlwriter.ini") << "; bench\n[Software\\kvlwriter]\ncom-kvl20a=com0\n";
    ::setenv("KVLWRITER_CONFIG_DIR", (root / "config").c_str(), 1);
    ::setenv("KVLWRITER_DEV_ROOT", root.c_str(), 1);
    for (int n = 1; n <= 4; ++n) ::unsetenv(("KVLWRITER_COM" + std::to_string(n)).c_str());
  }
  ~WindowPortSearchTest() override {
    ::unsetenv("KVLWRITER_DEV_ROOT");
  }

  // Starts the window as the program does, shows the search under way, and returns once
  // start-up has ended with status.
  void StartAndWaitFor(const char* status) {
    program = std::make_unique<WindowProgram>(false);  // reads the settings and the root
    window = &program->Window();
    window->show();
    // The window keeps drawing while the silent device is probed.
    test::ExpectStatusText(*window, "未记住端口,正在查找编程器,请稍候......");
    test::ExpectStatusText(*window, status);
  }

  std::string Finish() {
    program->Close();
    std::ifstream saved(root / "config/kvlwriter.ini");
    return std::string((std::istreambuf_iterator<char>(saved)), {});
  }

  // A terminal nobody answers on, found first by its by-id name.
  test::SilentPortTree tree;
  const fs::path& root = tree.root;
  std::unique_ptr<WindowProgram> program;
  CProgrammerDlg* window = nullptr;
};

TEST_F(WindowPortSearchTest, FindsTheSimulatorAndMapsItToTheFirstFreePort) {
  test::SimWriter sim(KVLWRITER_SIM);
  const std::string device = sim.Device();
  ASSERT_FALSE(device.empty());
  fs::create_symlink(device, root / "dev/ttyACM3");

  StartAndWaitFor("OK, 已检测到 KVL-V2.0A 连接在端口 COM1");
  test::ExpectDetectedOnCom1(*window);

  // COM1 led nowhere (no /dev/ttyS0 in the tree): it now leads to the writer, and the
  // port is remembered at exit, so the next start-up goes straight to it.
  EXPECT_EQ(Finish(), "; bench\n[Software\\kvlwriter]\ncom-kvl20a=com1\n\n[ports]\nCOM1=" +
                          (root / "dev/ttyACM3").string() + "\n");
}

TEST_F(WindowPortSearchTest, WithNoWriterAnsweringItAsksForAPortClick) {
  StartAndWaitFor("请点击相应的COM端口以启动编程器连接");
  for (int port : {id::kCom1, id::kCom2, id::kCom3, id::kCom4}) {
    EXPECT_FALSE(test::ControlChecked(*window, port)) << port;
  }
  EXPECT_FALSE(test::ControlChecked(*window, id::kAutoVerify));  // no option display
  EXPECT_EQ(Finish(), "; bench\n[Software\\kvlwriter]\ncom-kvl20a=com0\n");
}

}  // namespace
}  // namespace kvl
