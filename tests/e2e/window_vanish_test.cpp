// The window when its writer vanishes in the middle of an operation: kvlwriter-sim ends its
// process right after answering the blank check's command. The window names the port within
// two seconds, stays usable, and a click on COM1 finds a new kvlwriter-sim serving on the same
// link path without the program being restarted.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/window_program.h"
#include "link/link_texts.h"
#include "station/control_ids.h"
#include "support/child_process.h"
#include "window_checks.h"

namespace kvl {
namespace {

using std::chrono::steady_clock;

TEST(WindowVanishTest, AWriterLostMidOperationIsNamedAndFoundAgainByAClickOnItsPort) {
  test::EnsureGuiApp();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kvl-window-vanish-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string link = (dir / "writer").string();
  std::ofstream(dir / "kvlwriter.ini") << "[Software\\kvlwriter]\ncom-kvl20a=com1\n";
  ::setenv("KVLWRITER_CONFIG_DIR", dir.c_str(), 1);
  ::setenv("KVLWRITER_COM1", link.c_str(), 1);

  auto sim = std::make_unique<test::ChildProcess>(KVLWRITER_SIM,
                                                  std::vector<std::string>{"--link", link});
  ASSERT_TRUE(sim->WaitFor("virtual writer on")) << sim->output;

  WindowProgram program(false);
  Station& station = program.station;
  auto* window = &program.Window();
  window->show();
  test::ExpectDetectedOnCom1(*window);

  sim->Send("vanish 6\n");
  ASSERT_TRUE(sim->WaitFor("vanish armed")) << sim->output;
  auto* blank = qobject_cast<QAbstractButton*>(window->Control(id::kBlankCheck));
  ASSERT_NE(blank, nullptr);
  QTest::mouseClick(blank, Qt::LeftButton, {}, blank->rect().center());
  EXPECT_EQ(sim->WaitExit(), 128 + SIGKILL) << "the writer never vanished";
  const auto vanished = steady_clock::now();

  auto* status = qobject_cast<QLineEdit*>(window->Control(id::kStatusLine));
  ASSERT_NE(status, nullptr);
  const QString lost = QString::fromUtf8(text::PortLost("COM1"));
  EXPECT_TRUE(test::WaitUntil([&] { return status->text() == lost && !station.BusyFlag; }, 30000))
      << status->text().toStdString();
  EXPECT_LT(steady_clock::now() - vanished, std::chrono::seconds(2));
  EXPECT_TRUE(blank->isEnabled()) << "the window stays usable";

  sim = std::make_unique<test::ChildProcess>(KVLWRITER_SIM,
                                             std::vector<std::string>{"--link", link});
  ASSERT_TRUE(sim->WaitFor("virtual writer on")) << sim->output;
  auto* com1 = qobject_cast<QAbstractButton*>(window->Control(id::kCom1));
  ASSERT_NE(com1, nullptr);
  QTest::mouseClick(com1, Qt::LeftButton, {}, com1->rect().center());
  test::ExpectStatusText(*window, "OK, 已检测到 KVL-V2.0A 连接在端口 COM1");

  // The found writer works: a blank check of its fresh chip, clicked once the configuration
  // read after the detection is done, passes.
  ASSERT_TRUE(test::WaitUntil([&] { return program.run.Idle(); }, 30000));
  QTest::mouseClick(blank, Qt::LeftButton, {}, blank->rect().center());
  EXPECT_TRUE(test::WaitUntil(
      [&] { return status->text().startsWith(QString::fromUtf8("芯片是空的")); }, 30000))
      << status->text().toStdString();

  program.Close();
  sim->Send("quit\n");
  sim->WaitExit();
  ::unsetenv("KVLWRITER_COM1");
  ::unsetenv("KVLWRITER_CONFIG_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kvl
