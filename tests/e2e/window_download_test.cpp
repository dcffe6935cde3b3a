// A download in the window program on the built-in virtual writer, with the writes paced at
// the real line rate so that it takes a couple of seconds: the bar under the status line
// shows while the code streams and is gone when the download has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/transfer_bar.h"
#include "gui/window_program.h"
#include "station/control_ids.h"
#include "window_checks.h"

namespace kvl {
namespace {

// Intel HEX of size bytes from address 0 in 16-byte records, each byte its address's low
// byte, and the end record.
std::string HexFile(unsigned size) {
  std::string text;
  char line[64];
  for (unsigned address = 0; address < size; address += 16) {
    unsigned sum = 16 + (address >> 8) + (address & 0xFF);
    std::string data;
    for (unsigned i = 0; i < 16; ++i) {
      const unsigned byte = (address + i) & 0xFF;
      std::snprintf(line, sizeof line, "%02X", byte);
      data += line;
      sum += byte;
    }
    std::snprintf(line, sizeof line, ":10%04X00%s%02X\r\n", address, data.c_str(),
                  (0x100 - (sum & 0xFF)) & 0xFF);
    text += line;
  }
  return text + ":00000001FF\r\n";
}

TEST(WindowDownloadTest, ProgressBarShowsWhileTheCodeStreamsAndHidesAfter) {
  test::EnsureGuiApp();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kvl-window-dl-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("KVLWRITER_CONFIG_DIR", dir.c_str(), 1);
  ::setenv("KVLWRITER_PACE_LINE", "1", 1);
  const std::filesystem::path file = dir / "prog.hex";
  std::ofstream(file, std::ios::binary) << HexFile(0x2000);

  WindowProgram program(true);
  ASSERT_NE(program.Line(), nullptr) << program.VirtualFailure();
  Station& station = program.station;
  auto* window = &program.Window();
  window->show();
  test::ExpectDetectedOnCom1(*window);

  TransferBar* bar = window->ProgressBar();
  program.panel.SetText(id::kFilePath, file.string());
  window->Send(WindowMessage::kButtonClick, id::kDownload, 0);  // 下载文件代码 clicked

  // About half way: the picture shows the bar and the status text mid-download.
  ASSERT_TRUE(test::WaitUntil([&] { return bar->isVisible() && bar->Permille() >= 400; }, 30000));
  EXPECT_EQ(bar->Stage(), "download");
  std::filesystem::create_directories(KVL_ARTIFACT_DIR);
  window->grab().save(QString(KVL_ARTIFACT_DIR) + "/download-in-progress.png");

  EXPECT_TRUE(test::WaitUntil([&] { return station.CodeDownloaded && !bar->isVisible(); }, 60000));
  EXPECT_FALSE(station.LinkFailed);

  program.Close();
  ::unsetenv("KVLWRITER_PACE_LINE");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kvl
