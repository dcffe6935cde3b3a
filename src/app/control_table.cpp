// The main window's control table: every control's id, caption, kind, class, parent,
// position, styles, font and fixed text colour, in creation order (the window's own
// children first, then the children of each group box).
#include <string>
#include <utility>

#include "app/app_texts.h"
#include "app/panel.h"

namespace kvl {
namespace {

// Group-box colours: teal for most groups, signal red for the Vpp and Vdd groups, and sky blue for
// the operation and file groups.
constexpr Rgb kTeal{0, 100, 100};
constexpr Rgb kSignalRed{255, 50, 50};
constexpr Rgb kSkyBlue{0, 100, 255};
// This is not a group colour. The last pass of BuildTable sets it as the fixed text colour of the
// link label, the checksum box and the status line.
constexpr Rgb kBlue{0, 0, 255};

using enum ControlKind;
using enum ControlClass;
using enum Face;
using namespace style;

// Style sets shared by several edit rows. Address edits are upper-case, centred and
// auto-scrolling. Display edits (voltages, checksum) are read-only. Count edits (counters, ID
// start and step) accept digits only.
constexpr unsigned kAddressEdit = kUpperCase | kCentred | kAutoScroll;
constexpr unsigned kDisplayEdit = kReadOnly | kUpperCase | kCentred;
constexpr unsigned kCountEdit = kDigitsOnly | kCentred;

// One row of the table; the face of a group's child is its group's face.
ControlSpec Row(int id, int parent, std::string caption, ControlKind kind, PixelRect rect,
                unsigned styles = 0, Face face = kOperation) {
  // Each kind maps to one window class. There is no default branch, so a kind missing from the
  // switch keeps the button class set here. Row always starts with the base font and no colour,
  // and a parent of 0 makes the control a child of the window itself.
  ControlClass cls = kCMybtn;
  switch (kind) {
    case kGroupBox: cls = kCMygrp; break;
    case kEdit: cls = kCMyedit; break;
    case kLabel:
    case kLinkLabel: cls = kCMystatic; break;
    case kListView: cls = kListControl; break;
    case kPushButton:
    case kRadioButton:
    case kCheckBox: cls = kCMybtn; break;
  }
  return ControlSpec{id, std::move(caption), kind, cls, parent, rect, styles,
                     FontRole::kBase, std::nullopt, face};
}

// Group boxes are always children of the window (parent 0). Row would give them the group class,
// so the class is overwritten afterwards; only the Vpp group passes a different one (the button
// class). The colour is the only place a group's frame colour is set.
ControlSpec Group(int id, std::string caption, PixelRect rect, Rgb colour,
                  Face face = kOperation, ControlClass cls = kCMygrp) {
  ControlSpec spec = Row(id, 0, std::move(caption), kGroupBox, rect, 0, face);
  spec.cls = cls;
  spec.colour = colour;
  return spec;
}

// The rows are listed before any face, font or colour fix-ups. Each group appears before its
// children, and the three passes below rewrite fields in place.
std::vector<ControlSpec> BuildTable() {
  std::vector<ControlSpec> t = {
      // Children of the window.
      Group(101, "端口", {10, 5, 85, 140}, kTeal),
      Group(102, "芯片类型", {90, 5, 200, 70}, kTeal),
      Group(176, "辅助功能", {90, 75, 200, 140}, kTeal),
      Group(104, "数据类型", {203, 5, 317, 48}, kTeal),
      // The Vpp group box is a button-class control drawn as a group box.
      Group(30000, "芯片Vpp选择", {203, 52, 317, 95}, kSignalRed, kOperation, kCMybtn),
      Group(103, "芯片Vdd选择", {203, 98, 317, 140}, kSignalRed),
      Group(105, "编程系统", {320, 5, 450, 140}, kTeal),
      Group(106, "控制数据", {455, 5, 618, 140}, kTeal),
      Group(107, "编程操作", {10, 145, 315, 360}, kSkyBlue),
      Group(108, "文件操作", {320, 145, 618, 310}, kSkyBlue),
      Row(154, 0, "退出编程", kPushButton, {500, 320, 600, 360}),
      Row(156, 0, std::string(text::kMakerWebAddress), kLinkLabel, {320, 340, 490, 360}),
      Group(158, "编程内存代码视图", {10, 5, 618, 305}, kTeal, kMemoryView),
      Row(159, 0, "", kListView, {20, 25, 483, 270}, kBorder, kMemoryView),
      Row(168, 0, "返 回", kPushButton, {500, 320, 600, 350}, 0, kMemoryView),
      Group(109, "编程状态", {10, 365, 618, 415}, kTeal, kBoth),
      Group(170, "编程计数", {10, 420, 618, 470}, kTeal, kBoth),
      Group(20000, "ID码自动增量", {10, 475, 618, 525}, kTeal, kBoth),

      // 端口
      Row(110, 101, "COM1", kRadioButton, {10, 20, 70, 40}, kStartsGroup),
      Row(111, 101, "COM2", kRadioButton, {10, 40, 70, 60}),
      Row(112, 101, "COM3", kRadioButton, {10, 60, 70, 80}),
      Row(113, 101, "COM4", kRadioButton, {10, 80, 70, 100}),
      Row(30003, 101, "调试模式", kCheckBox, {5, 105, 70, 120}),

      // 芯片类型
      Row(114, 102, "串行OTP芯片", kRadioButton, {10, 20, 100, 40}),
      Row(115, 102, "串行MTP芯片", kRadioButton, {10, 40, 100, 60}),

      // 辅助功能
      Row(10020, 176, "烧写器锁定", kCheckBox, {10, 15, 100, 40}),
      Row(182, 176, "蜂鸣器开/关", kCheckBox, {10, 40, 100, 60}),

      // 数据类型
      Row(118, 104, "SAM", kRadioButton, {10, 18, 55, 36}),
      Row(119, 104, "Calm", kRadioButton, {60, 18, 110, 36}),

      // 芯片Vpp选择
      Row(30001, 30000, "12V", kRadioButton, {10, 18, 55, 36}),
      Row(30002, 30000, "Vcc", kRadioButton, {60, 18, 110, 36}),

      // 芯片Vdd选择
      Row(116, 103, "5.0V", kRadioButton, {10, 18, 55, 36}),
      Row(117, 103, "3.3V", kRadioButton, {60, 18, 110, 36}),

      // 编程系统
      Row(121, 105, "自动校验", kCheckBox, {10, 20, 120, 35}),
      Row(123, 105, "自动读保护", kCheckBox, {10, 37, 120, 52}),
      Row(127, 105, "使能SMART", kCheckBox, {10, 54, 120, 69}),
      Row(124, 105, "自动硬件写保护", kCheckBox, {10, 71, 120, 86}),
      Row(125, 105, "自动LDC保护", kCheckBox, {10, 88, 120, 103}),
      Row(122, 105, "自动空检查", kCheckBox, {10, 105, 120, 120}),

      // 控制数据
      Row(128, 106, "起始地址(HEX):", kLabel, {5, 20, 100, 40}),
      Row(130, 106, "终止地址(HEX):", kLabel, {5, 49, 100, 69}),
      Row(132, 106, "编程电压[V]:", kLabel, {5, 78, 100, 98}),
      Row(134, 106, "芯片电压[V]:", kLabel, {5, 107, 100, 127}),
      Row(129, 106, "0000", kEdit, {95, 15, 155, 40}, kAddressEdit),
      Row(131, 106, "1FFF", kEdit, {95, 45, 155, 70}, kAddressEdit),
      // The voltage boxes only display; start-up disables them.
      Row(133, 106, "", kEdit, {95, 75, 155, 100}, kDisplayEdit),
      Row(135, 106, "", kEdit, {95, 105, 155, 130}, kDisplayEdit),

      // 编程操作: two columns, left first in each row.
      Row(136, 107, "自动编程", kPushButton, {10, 20, 130, 45}),
      Row(137, 107, "校验芯片", kPushButton, {180, 20, 290, 45}),
      Row(138, 107, "芯片空检查", kPushButton, {10, 60, 130, 85}),
      Row(139, 107, "显示内存数据", kPushButton, {180, 60, 290, 85}),
      Row(140, 107, "芯片检查和", kPushButton, {10, 100, 130, 125}),
      Row(141, 107, "缓冲区检查和", kPushButton, {180, 100, 290, 125}),
      Row(142, 107, "芯片读保护", kPushButton, {10, 140, 130, 165}),
      Row(143, 107, "擦除MTP", kPushButton, {180, 140, 290, 165}),
      Row(144, 107, "芯片LDC保护", kPushButton, {10, 180, 130, 205}),
      Row(145, 107, "芯片硬件写保护", kPushButton, {180, 180, 290, 205}),

      // 文件操作
      Row(146, 108, "打开文件", kPushButton, {10, 20, 100, 45}),
      Row(147, 108, "", kEdit, {110, 20, 290, 45}, kCentred | kAutoScroll | kBorder),
      Row(149, 108, "拷贝芯片代码到内存", kPushButton, {10, 60, 150, 85}),
      Row(10025, 108, "拷贝母片代码到内存", kPushButton, {10, 95, 150, 120}),
      Row(150, 108, "内存代码制作脱机母片", kPushButton, {10, 130, 150, 155}),
      Row(148, 108, "下载文件代码", kPushButton, {170, 60, 285, 85}),
      Row(151, 108, "内存制作HEX文件", kPushButton, {170, 95, 285, 120}),
      Row(152, 108, "检查和:", kLabel, {170, 135, 215, 150}),
      Row(153, 108, "", kEdit, {220, 130, 285, 155}, kDisplayEdit),

      // 编程内存代码视图
      Row(160, 158, "上一页", kPushButton, {490, 25, 590, 50}),
      Row(161, 158, "下一页", kPushButton, {490, 70, 590, 95}),
      Row(164, 158, "显示地址:", kLabel, {490, 130, 580, 150}),
      Row(162, 158, "", kEdit, {490, 150, 545, 175}, kUpperCase | kCentred),
      Row(163, 158, "设 置", kPushButton, {550, 150, 590, 175}),
      Row(165, 158, "编程内存代码视图", kRadioButton, {490, 190, 600, 210}, kStartsGroup),
      Row(166, 158, "芯片代码视图", kRadioButton, {490, 210, 590, 230}),
      Row(10026, 158, "母片代码视图", kRadioButton, {490, 230, 590, 250}),
      Row(167, 158, "ASCII格式显示", kCheckBox, {490, 250, 590, 270}),

      // 编程状态
      Row(157, 109, "", kEdit, {10, 15, 595, 40}, kReadOnly | kLeftAligned | kAutoScroll),

      // 编程计数
      Row(177, 170, "成功计数:", kLabel, {10, 20, 70, 42}),
      Row(179, 170, "00000", kEdit, {75, 15, 160, 40}, kCountEdit),
      Row(178, 170, "失败计数:", kLabel, {170, 20, 230, 42}),
      Row(180, 170, "00000", kEdit, {235, 15, 290, 40}, kCountEdit),
      Row(172, 170, "清零", kPushButton, {300, 16, 345, 40}),
      Row(174, 170, "暂停计数", kPushButton, {360, 16, 420, 40}),
      Row(173, 170, "设置计数器", kPushButton, {435, 16, 515, 40}),
      Row(10011, 170, "设置密码", kPushButton, {530, 16, 600, 40}),

      // ID码自动增量
      Row(20001, 20000, "起始数据:", kLabel, {10, 20, 70, 42}),
      Row(20002, 20000, "", kEdit, {75, 15, 160, 40}, kCountEdit),
      Row(20003, 20000, "ROM地址:", kLabel, {170, 20, 230, 42}),
      Row(20004, 20000, "", kEdit, {235, 15, 290, 40}, kCentred),
      Row(20005, 20000, "增量:", kLabel, {310, 20, 340, 42}),
      Row(20006, 20000, "", kEdit, {350, 15, 380, 40}, kCountEdit),
      Row(20007, 20000, "使能ID码写入功能", kCheckBox, {400, 16, 530, 40}),
      Row(20008, 20000, "设   置", kPushButton, {530, 16, 600, 40}),
  };

  // Children share the face of their group.
  for (ControlSpec& spec : t) {
    // Window children keep the face given to Row. Each child scans the whole table for its group,
    // and the last row with that id wins. If no group matches, the child keeps the default
    // operation face. For example, row 160 (parent 158) takes the memory-view face, and row 157
    // (parent 109) takes kBoth.
    if (spec.parent == 0) continue;
    for (const ControlSpec& group : t) {
      if (group.id == spec.parent) spec.face = group.face;
    }
  }
  // Fonts: the value boxes, the link label and the list; the base font for the rest.
  for (ControlSpec& spec : t) {
    // The value font goes to the edit boxes that show numbers: the two address boxes, the two
    // voltage boxes, the display-address box, the checksum box, the two counters and the three
    // ID-code boxes. Every other row keeps the base font set by Row.
    switch (spec.id) {
      case 129: case 131: case 133: case 135: case 162: case 153:
      case 179: case 180: case 20004: case 20002: case 20006:
        spec.font = FontRole::kValue;
        break;
      case 156: spec.font = FontRole::kLink; break;
      case 159: spec.font = FontRole::kList; break;
      default: break;
    }
  }
  // Fixed text colours of the link label (blue until pressed), the checksum box and the
  // status line (blue while the last step succeeded).
  for (ControlSpec& spec : t) {
    // Row set no colour for these three, so this pass is the only source of their colour. Group
    // boxes keep the colour passed to Group.
    if (spec.id == 156 || spec.id == 153 || spec.id == 157) spec.colour = kBlue;
  }
  return t;
}

}  // namespace

// The table is built on the first call and never changed afterwards. The returned reference, and
// the pointers FindControl hands out into it, therefore stay valid until the program ends.
const std::vector<ControlSpec>& ControlTable() {
  static const std::vector<ControlSpec> table = BuildTable();
  return table;
}

// The four fonts are static constexpr objects, so the returned references outlive every caller.
// kBase, and any value not named in the switch, falls through to the base font.
const FontSpec& FontOf(FontRole role) {
  static constexpr FontSpec kBaseFont{12, 6, 400, false, false, false};
  static constexpr FontSpec kValueFont{16, 8, 580, false, false, true};
  static constexpr FontSpec kLinkFont{18, 7, 600, true, true, false};
  static constexpr FontSpec kListFont{12, 5, 500, false, false, false};
  switch (role) {
    case FontRole::kValue: return kValueFont;
    case FontRole::kLink: return kLinkFont;
    case FontRole::kList: return kListFont;
    case FontRole::kBase: break;
  }
  return kBaseFont;
}

// A linear scan that returns the first row with this id, or nullptr when the id is not in the
// table (0, for example). MainWindow's ParentOf uses it to find a control's group when a message
// carries no parent.
const ControlSpec* FindControl(int id) {
  for (const ControlSpec& spec : ControlTable()) {
    if (spec.id == id) return &spec;
  }
  return nullptr;
}

}  // namespace kvl
