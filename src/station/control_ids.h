#pragma once
// Numeric ids of the main window's controls. Window logic, operations and the views all
// address controls by these ids; the control table in src/app gives each its caption,
// kind and position.

namespace kvl::id {

// Group boxes and window-level controls.
inline constexpr int kPortGroup = 101;            // 端口
inline constexpr int kChipTypeGroup = 102;        // 芯片类型
inline constexpr int kVddGroup = 103;             // 芯片Vdd选择
inline constexpr int kDataTypeGroup = 104;        // 数据类型
inline constexpr int kProgrammingSystemGroup = 105;  // 编程系统
inline constexpr int kControlDataGroup = 106;     // 控制数据
inline constexpr int kOperationsGroup = 107;      // 编程操作
inline constexpr int kFilesGroup = 108;           // 文件操作
inline constexpr int kStatusGroup = 109;          // 编程状态
inline constexpr int kCounterGroup = 170;         // 编程计数
inline constexpr int kAuxiliaryGroup = 176;       // 辅助功能
inline constexpr int kIdCodeGroup = 20000;        // ID码自动增量
inline constexpr int kVppGroup = 30000;           // 芯片Vpp选择 (a CMybtn)
inline constexpr int kCodeViewGroup = 158;        // 编程内存代码视图
inline constexpr int kCodeViewList = 159;
inline constexpr int kExit = 154;                 // 退出编程
inline constexpr int kLinkLabel = 156;
inline constexpr int kBack = 168;                 // 返 回

// Port group.
inline constexpr int kCom1 = 110;
inline constexpr int kCom2 = 111;
inline constexpr int kCom3 = 112;
inline constexpr int kCom4 = 113;
inline constexpr int kDebugMode = 30003;          // 调试模式

// Chip type, auxiliary, data type, voltages.
inline constexpr int kChipOtp = 114;
inline constexpr int kChipMtp = 115;
inline constexpr int kWriterLock = 10020;         // 烧写器锁定
inline constexpr int kBuzzer = 182;               // 蜂鸣器开/关
inline constexpr int kSam = 118;
inline constexpr int kCalm = 119;
inline constexpr int kVpp12 = 30001;
inline constexpr int kVppVcc = 30002;
inline constexpr int kVdd50 = 116;
inline constexpr int kVdd33 = 117;

// Automatic programming steps.
inline constexpr int kAutoVerify = 121;           // 自动校验
inline constexpr int kAutoBlankCheck = 122;       // 自动空检查
inline constexpr int kAutoReadProtect = 123;      // 自动读保护
inline constexpr int kAutoHardwareProtect = 124;  // 自动硬件写保护
inline constexpr int kAutoLdcProtect = 125;       // 自动LDC保护
inline constexpr int kEnableSmart = 127;          // 使能SMART

// Control data.
inline constexpr int kStartLabel = 128;
inline constexpr int kStartAddress = 129;
inline constexpr int kEndLabel = 130;
inline constexpr int kEndAddress = 131;
inline constexpr int kVppLabel = 132;
inline constexpr int kVppText = 133;
inline constexpr int kVddLabel = 134;
inline constexpr int kVddText = 135;

// Operation buttons.
inline constexpr int kAutoProgram = 136;          // 自动编程
inline constexpr int kVerifyChip = 137;           // 校验芯片
inline constexpr int kBlankCheck = 138;           // 芯片空检查
inline constexpr int kShowMemory = 139;           // 显示内存数据
inline constexpr int kChipChecksum = 140;         // 芯片检查和
inline constexpr int kBufferChecksum = 141;       // 缓冲区检查和
inline constexpr int kReadProtect = 142;          // 芯片读保护
inline constexpr int kEraseMtp = 143;             // 擦除MTP
inline constexpr int kLdcProtect = 144;           // 芯片LDC保护
inline constexpr int kHardwareProtect = 145;      // 芯片硬件写保护

// File operations.
inline constexpr int kOpenFile = 146;             // 打开文件
inline constexpr int kFilePath = 147;
inline constexpr int kDownload = 148;             // 下载文件代码
inline constexpr int kCopyChip = 149;             // 拷贝芯片代码到内存
inline constexpr int kMakeMaster = 150;           // 内存代码制作脱机母片
inline constexpr int kSaveHex = 151;              // 内存制作HEX文件
inline constexpr int kChecksumLabel = 152;
inline constexpr int kChecksum = 153;             // 检查和 box
inline constexpr int kCopyMaster = 10025;         // 拷贝母片代码到内存

// Status line.
inline constexpr int kStatusLine = 157;

// Memory view face.
inline constexpr int kPreviousPage = 160;         // 上一页
inline constexpr int kNextPage = 161;             // 下一页
inline constexpr int kViewAddress = 162;
inline constexpr int kSetViewAddress = 163;       // 设 置
inline constexpr int kViewAddressLabel = 164;
inline constexpr int kViewMemory = 165;           // 编程内存代码视图
inline constexpr int kViewChip = 166;             // 芯片代码视图
inline constexpr int kViewMaster = 10026;         // 母片代码视图
inline constexpr int kViewAscii = 167;            // ASCII格式显示

// Counters.
inline constexpr int kClearCount = 172;           // 清零
inline constexpr int kSetCounter = 173;           // 设置计数器
inline constexpr int kPauseCount = 174;           // 暂停计数
inline constexpr int kSuccessLabel = 177;
inline constexpr int kFailureLabel = 178;
inline constexpr int kSuccessCount = 179;
inline constexpr int kFailureCount = 180;
inline constexpr int kSetPassword = 10011;        // 设置密码

// ID code row.
inline constexpr int kIdStartLabel = 20001;
inline constexpr int kIdStart = 20002;
inline constexpr int kIdRomLabel = 20003;
inline constexpr int kIdRomAddress = 20004;
inline constexpr int kIdStepLabel = 20005;
inline constexpr int kIdStep = 20006;
inline constexpr int kIdEnable = 20007;           // 使能ID码写入功能
inline constexpr int kIdSet = 20008;              // 设   置

}  // namespace kvl::id
