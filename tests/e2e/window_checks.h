#pragma once
// What the window shows once start-up has found a writer on COM1, and after the writer
// announced a reset; both wait on the status line with a generous deadline.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include "gui_test_support.h"
#include "station/control_ids.h"

namespace kvl::test {

template <typename Window>
bool ControlChecked(Window& window, int id) {
  auto* button = qobject_cast<QAbstractButton*>(window.Control(id));
  return button != nullptr && button->isChecked();
}

template <typename Window>
void ExpectStatusText(Window& window, const char* utf8) {
  auto* status = qobject_cast<QLineEdit*>(window.Control(id::kStatusLine));
  ASSERT_NE(status, nullptr);
  const QString expected = QString::fromUtf8(utf8);
  EXPECT_TRUE(WaitUntil([&] { return status->text() == expected; }, 30000))
      << status->text().toStdString();
}

// The detection text and the options of a fresh virtual writer.
template <typename Window>
void ExpectDetectedOnCom1(Window& window) {
  ExpectStatusText(window, "OK, 已检测到 KVL-V2.0A 连接在端口 COM1");
  EXPECT_TRUE(WaitUntil([&] { return ControlChecked(window, id::kAutoVerify); }, 10000));
  for (int on : {id::kCom1, id::kChipMtp, id::kVdd50, id::kVpp12, id::kSam, id::kAutoVerify,
                 id::kAutoReadProtect, id::kEnableSmart, id::kBuzzer}) {
    EXPECT_TRUE(ControlChecked(window, on)) << on;
  }
}

template <typename Window>
void ExpectResetShown(Window& window) {
  ExpectStatusText(window,
                   "OK,检测到 KVL-V2.0A 已复位!请点击[下载文件代码]按钮以刷新编程器内存代码");
}

}  // namespace kvl::test
