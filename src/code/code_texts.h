#pragma once
// The operator-visible texts of code files and the memory view.
#include <string>

namespace kvl::text {

// Loading.
inline constexpr const char* kNoCodeFile = "请指定一个代码文件";
inline constexpr const char* kOpenFileFailed = "打开文件失败";
inline constexpr const char* kOpenHexFailed =
    "打开代码文件失败!请确认该文件是否存在或对该文件是否有存取权限!";
inline constexpr const char* kLoadingCodeFile = "调入代码文件.....";
inline constexpr const char* kRecordChecksumError = "代码文件错误[行检查和错误]";
inline constexpr const char* kNoValidCode = "代码文件错误[未包含有效代码]";
inline constexpr const char* kLoadSucceeded = "调入代码成功!";
// Files that do not fit the 1 MiB buffer are refused whole.
inline constexpr const char* kBinTooLarge = "代码文件错误[BIN文件超过1MB缓冲区容量]";
inline constexpr const char* kHexOutOfRange = "代码文件错误[记录地址超出1MB缓冲区范围]";
inline constexpr const char* kHexTooLarge = "代码文件错误[文件超过64MB,不是有效的HEX文件]";
// Followed by the path: a fifo, a device or a folder.
inline constexpr const char* kNotARegularFile = "打开文件失败,不是普通文件: ";
inline constexpr const char* kOpenFileFilter =
    "hex文件(*.hex)|*.hex|OBJ文件(*.*)|*.obj|BIN文件(*.*)|*.bin|KVL文件(*.*)|*.kvl||";

// Saving.
inline constexpr const char* kSaveFileFilter = "hex文件(*.hex)|*.hex|OBJ文件(*.*)|*.obj||";
inline constexpr const char* kSaveCreateFailed = "保存文件错误!";
inline constexpr const char* kUserAborted = "用户已中断操作!";
inline constexpr const char* kSavingBlock =
    "[双击这里中断操作] 读取编程内存数据并保存到文件, 地址: ";
inline constexpr const char* kSaveFailed =
    "保存文件失败,磁盘空间可能不足或指定的目标文件写保护.";
inline constexpr const char* kSaveSucceeded = "代码文件文件已成功保存在: ";

// Locked files.
inline constexpr const char* kLockQuestionCaption = "特别提示: ";
inline constexpr const char* kLockQuestion =
    "由于文件加密操作将使用本机操作密码进行,\n请确认先行设置好本机操作密码,\n"
    "并先行保存好您的HEX代码源文件副本,\n以避免密码忘记而带来不避免的麻烦!";
inline constexpr const char* kNoSourceFile = "请指定一个源文件";
inline constexpr const char* kSourceAlreadyLocked = "不能对已加密的文件进行操作,操作已中止";
inline constexpr const char* kLockingFile = "请稍候,正在加密代码文件.....";
inline constexpr const char* kCreateLockedFailed = "保存新文件错误!";
inline constexpr const char* kOperationFailed = "操作失败";
inline constexpr const char* kWritingLockedAt = "正在写入加密文件代码,在地址: ";
inline constexpr const char* kLockedWriteError = "写目标文件出错,操作中止!";
inline constexpr const char* kLockedWriteErrorCaption = "警告";
inline constexpr const char* kLockedFileDone = "代码文件处理完毕,新代码文件已保存在";
inline constexpr const char* kUnknownCodeFile = "无法识别的代码文件,操作失败";
inline constexpr const char* kLockedChecksumError = "代码文件校验和错误,操作失败";
// The locked copy would take the source's own place (a name ending in "kvl" without a dot).
inline constexpr const char* kLockedWouldReplaceSource =
    "加密文件将与源文件同名,不能覆盖源文件,操作已中止";
// Replacing a locked file made earlier; the question is put between its two parts.
inline constexpr const char* kReplaceLockedCaption = "提示";
inline constexpr const char* kReplaceLockedQuestion = "文件 ";
inline constexpr const char* kReplaceLockedQuestionEnd = " 已存在,是否替换?";
inline constexpr const char* kLockedNotReplaced = "已存在的加密文件未被替换,操作已取消";

// Memory view.
inline constexpr const char* kViewMemoryCaption = "编程内存代码视图";
inline constexpr const char* kViewChipCaption = "芯片代码视图";
inline constexpr const char* kViewMasterCaption = "母片代码视图";
inline constexpr const char* kViewLoading = "调入代码......";
inline constexpr const char* kViewAddressError = "显示地址设置错误!";
inline constexpr const char* kViewShowing = "当前显示代码区段:  ";

}  // namespace kvl::text
