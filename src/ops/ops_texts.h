/*
 * Status texts and message-box texts shared by the worker and the chip operations. Many of them
 * are built up at run time from a working text, a separator and a hex address or sum.
 */
#pragma once
// Operator-visible texts of the worker and the chip operations.
namespace kvl::text {

inline constexpr const char* kClickPortFirst = "请点击相应的COM端口以启动编程器连接";
// A request that arrives while another operation or a probe runs is refused with this.
inline constexpr const char* kOperationRefused = "编程器正忙,当前操作尚未完成,请等待其结束后再试!";

// Pieces of the progress texts: the working text ends in six dots, a reported address
// follows the separator.
inline constexpr const char* kWorking = "......";
// Goes before a reported address in the progress texts.
inline constexpr const char* kAtAddress = ",  地址: ";
// ShowCopySum shows this in place of the four hex digits when LinkFailed is set.
inline constexpr const char* kNoSum = "XXXX";

// Programmer memory initialisation and download.
inline constexpr const char* kInitialisingMemory =
    "正在初始化编程内存系统,该过程约需几秒到十几秒时间,请稍候......";
// DownloadCode passes this as its failure text, so a failed initialisation points the operator at
// downloading again.
inline constexpr const char* kInitMemoryFailedRetryDownload =
    "初始化编程内存失败!请尝试重新下载代码进行初始化";
// Failure text for the writer-side chip copy.
inline constexpr const char* kInitMemoryFailed =
    "初始化编程内存失败!请重新尝试,若重复出现此信息,内存芯片可能已损坏!";
// Shown after a successful initialisation, before code 2 goes out.
inline constexpr const char* kMemoryInitialised = "初始化编程内存 OK,正在准备下载编程代码.....";
// Shown when the link-up with code 2 fails but the port is still present.
inline constexpr const char* kDownloadNoAnswer =
    "编程代码下载失败![编程器无回应,可能正忙,请稍候再试]";
// Shown by SendStream when AbortRequested is seen before a write.
inline constexpr const char* kDownloadAborted = "下载过程已被用户中断!";
// StreamCode appends the address being sent as five hex digits.
inline constexpr const char* kDownloadSending =
    "[双击这里中断下载] 下载代码到编程器内存,发送数据地址:  ";

// Checksums, blank check, verify.
inline constexpr const char* kMemorySumWorking = "请稍候,得到编程内存检查和";
inline constexpr const char* kChipSumWorking = "请稍候,得到芯片检查和";
inline constexpr const char* kBlankCheckWorking = "请稍候,芯片空检查";
inline constexpr const char* kVerifyWorking = "请稍候,校验芯片数据";
// Followed by the programmer memory's checksum.
inline constexpr const char* kMemorySumResult = "编程内存检查和 =  ";
inline constexpr const char* kMemorySumWrong =
    "编程内存检查和错误!\n请尝试重新下载代码\n注意: 下载代码时请不要切换当前窗口\n"
    "或启动其它需要实时处理的软件,\n以免影响下载稳定性";
// Caption used by the copy confirmation and by the programming sum-error message box.
inline constexpr const char* kWarningCaption = "警 告";
inline constexpr const char* kChipSumResult = "芯片检查和 =  ";
inline constexpr const char* kChipSumMatches = "校验芯片成功!";
inline constexpr const char* kChipSumDiffers = "编程失败,校验芯片错误!";
// Followed by the blank range, with kRangeDash between its two ends.
inline constexpr const char* kChipBlank = "芯片是空的, 在地址空间: ";
inline constexpr const char* kRangeDash = "~~";
inline constexpr const char* kChipNotBlank = "芯片不空, 在地址: ";
inline constexpr const char* kVerifySucceeded = "校验芯片成功";
inline constexpr const char* kVerifyFailedAt = "校验芯片失败! 在地址: ";
inline constexpr const char* kPcVerifyWorking = "请稍候,校验芯片,在地址: ";
inline constexpr const char* kPcVerifyFailedAt = "校验芯片失败,在地址: ";

// Programming.
inline constexpr const char* kProgramming = "请稍候,正在编程芯片";
inline constexpr const char* kDirectAtAddress = ", 地址: ";
inline constexpr const char* kProgrammingNoProgress = "编程芯片失败! [读取编程信息错误]";
inline constexpr const char* kProgrammed = "编程成功";
inline constexpr const char* kProgrammingSumError = "编程芯片失败! [校验和错]";
inline constexpr const char* kProgrammingFailed = "编程失败!";
inline constexpr const char* kStreamSumWrong =
    "发送数据校验和错误!\n请尝试重新编程\n注意: 烧写时请不要切换当前窗口\n"
    "或启动其它需要实时处理的软件,\n以免影响下载稳定性";

// Auto-programming.
inline constexpr const char* kAutoProgramLocked = "编程器已被锁定,请先解除锁定后再行操作!";
inline constexpr const char* kWritingIdCode = "正在写入目标芯片ID码....";
inline constexpr const char* kIdCodeStepFailed = "ID码写入失败! 编程过程已终止!";
inline constexpr const char* kAutoProgramDone = "自动编程已成功完成";

// Chip copy.
inline constexpr const char* kCopyQuestion = "这个操作将改变编程内存代码数据,是否继续?";
// The confirmation asked before a chip copy in debug mode.
inline constexpr const char* kCopyQuestionDebug = "这个操作将改变编程内存代码数据,是否继续?,";
inline constexpr const char* kOperationAborted = "操作已中止";
// Also used as the working text and as the progress prefix for both copy paths, with kWorking
// appended at the start.
inline constexpr const char* kCopying = "请稍候,拷贝芯片数据到编程内存";
// ShowCopySum appends either the four-digit sum or kNoSum.
inline constexpr const char* kCopySumResult = "拷贝芯片数据检查和 =  ";

// Chip commands: erase, SMART and the protections.
inline constexpr const char* kErasing = "正在擦除MTP,请稍候......";
inline constexpr const char* kErased = "芯片已擦除!";
inline constexpr const char* kEraseFailed = "擦除芯片失败!";
inline constexpr const char* kSmartWorking = "使能芯片SMART系统,请稍候....";
inline constexpr const char* kSmartDone = "芯片SMART系统已使能!";
inline constexpr const char* kSmartFailed = "使能芯片SMART系统失败!";
inline constexpr const char* kReadProtectWorking = "正在使能芯片读保护,请稍候......";
inline constexpr const char* kReadProtectDone = "芯片读保护已使能!";
inline constexpr const char* kReadProtectFailed = "使能芯片读保护失败!";
inline constexpr const char* kLdcProtectWorking = "正在使能芯片LDC保护,请稍候......";
inline constexpr const char* kLdcProtectDone = "芯片LDC保护已使能!";
inline constexpr const char* kLdcProtectFailed = "使能芯片LDC保护失败!";
inline constexpr const char* kHardwareProtectWorking = "正在使能硬件写保护,请稍候......";
inline constexpr const char* kHardwareProtectDone = "芯片硬件写保护成功!";
inline constexpr const char* kHardwareProtectFailed = "使能芯片硬件写保护失败!";

}  // namespace kvl::text
