#pragma once
// Operator-visible texts of the main window: message boxes, status texts, captions set at
// run time, and the product's own greeting and contact lines. Control captions live in the
// control table.
#include <string_view>

namespace kvl::text {

// The maker's address shown in the window title and the link label. A placeholder of our
// own: the label opens the bundled manual.
inline constexpr std::string_view kMakerWebAddress = "kvlwriter.example.org";
inline constexpr std::string_view kProductName = "KVL V2.20A";
// Title: product name, ten blanks, the maker's address.
inline constexpr std::string_view kWindowTitle = "KVL V2.20A          kvlwriter.example.org";

// The greeting box (F5, double-click on the checksum box).
inline constexpr std::string_view kGreetingCaption = "尊敬的用户";
inline constexpr std::string_view kGreeting =
    "感谢您使用 KVL V2.20A 编程器控制程序!\n"
    "本程序用于串行OTP/MTP单片机的代码下载、编程、校验与脱机配置。\n"
    "联系方式: support@kvlwriter.example.org";

// The about box.
inline constexpr std::string_view kAboutCaption = "关于KVL V2.0A";
inline constexpr std::string_view kAboutText =
    "KVL V2.20A 串行单片机编程器控制程序\n"
    "kvlwriter 项目  support@kvlwriter.example.org\n"
    "版权所有, 保留所有权利。";

// Dispatch checks.
inline constexpr std::string_view kM1Caption = "提示";
inline constexpr std::string_view kM1 =
    "编程内存代码已被重写,请先将内存代码保存\n为HEX文件然后重新加载,再执行本操作!";
inline constexpr std::string_view kM2Caption = "提 示";
inline constexpr std::string_view kM2 =
    "编程地址已改变,请首先点击[缓冲区检查和]按钮\n以得到编程内存检查和!";
inline constexpr std::string_view kM3Caption = "警 告";
inline constexpr std::string_view kM3 =
    "编程内存中无代码调入,请打开相关的\n代码文件以调入编程代码!";
inline constexpr std::string_view kQ1Caption = "警 告";
inline constexpr std::string_view kQ1 = "编程起始地址或终止地址格式设置无效!是否继续?";
inline constexpr std::string_view kCalmWarningCaption = "提  示";
inline constexpr std::string_view kCalmWarning =
    "你已选择Risc数据格式,\n请设置编程起始地址和终止地址为\n字(WORD)格式(WORD = BYTES*2)\n"
    "注意: \n因写入的数据格式不同,不相匹配的写入方式会导致目标芯片无法正常工作\n"
    "三星单片机所有4位机及S3C/P/F开头的8XXX系列及9XXX系列芯片必须选择SAM格式,\n"
    "S3CK/FK215/225系列芯片必须选择Calm格式";

// Hot keys.
inline constexpr std::string_view kServiceAccessCode = "51738264";
inline constexpr std::string_view kIllegalOperation = "非法操作!!";
inline constexpr std::string_view kEraseMemoryQuestion = "确实要完全擦除当前存储器么?";
inline constexpr std::string_view kEraseMemoryCaption = "初始化存储器";
inline constexpr std::string_view kOperationCancelled = "操作已退出";
inline constexpr std::string_view kLockFileQuestion =
    "由于文件加密操作将使用本机操作密码进行,\n请确认先行设置好本机操作密码,\n"
    "并先行保存好您的HEX代码源文件副本,\n以避免密码忘记而带来不避免的麻烦!";
inline constexpr std::string_view kLockFileCaption = "特别提示: ";

// Status texts.
inline constexpr std::string_view kChooseOperation = "请选择编程操作";

// Captions of the memory-view group for each source.
inline constexpr std::string_view kViewMemoryCaption = "编程内存代码视图";
inline constexpr std::string_view kViewChipCaption = "芯片代码视图";
inline constexpr std::string_view kViewMasterCaption = "母片代码视图";

// Voltage box texts.
inline constexpr std::string_view kVdd50Text = "5.0";
inline constexpr std::string_view kVdd33Text = "3.3";
inline constexpr std::string_view kVpp12Text = "12.0";
inline constexpr std::string_view kVppVccText = "VCC";

}  // namespace kvl::text
