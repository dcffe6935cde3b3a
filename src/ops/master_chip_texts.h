/*
 * Status and message-box texts shown while making the master chip.
 */
#pragma once
// The operator-visible texts of making the master chip.
namespace kvl::text {

// Shown in a message box when debug mode is on; the operation then stops without any writer
// traffic.
inline constexpr const char* kMasterChipDebugRefused =
    "调试模式不允许进行本操作!\n请先进入普通模式后重新下载代码文件到缓冲区后再执行本操作!";
inline constexpr const char* kMasterChipDebugCaption = "提示";
inline constexpr const char* kOperationStopped = "操作已中止";
inline constexpr const char* kWritingMasterConfig = "写入母片脱机编程配置数据....";
// Shown when the writer's answer to code 38 is anything other than OK.
inline constexpr const char* kMasterConfigFailed = "写入母片编程配置数据失败!";
inline constexpr const char* kMasterConfigWritten = "写入母片编程配置数据成功!";
inline constexpr const char* kPreparingMasterMemory =
    "正在初始化编程内存系统,该过程约需几秒到十几秒时间,请稍候......";
// Passed as the failure text for preparing the memory with code 23.
inline constexpr const char* kMasterMemoryFailed =
    "初始化编程内存失败!请重新尝试,若重复出现此信息,内存芯片可能已损坏!";
inline constexpr const char* kMakingMasterChip = "制作编程母片,请稍候.....";
inline constexpr const char* kVerifyingMasterChip = "请稍候,正在校验母片数据.....";
inline constexpr const char* kMasterChipFailed = "编程母片制作失败!";
inline constexpr const char* kClearingMemory = "脱机母片制作已完成,正在清除缓存中的数据,请稍候.....";
// Shown whatever the writer answered to the clearing step.
inline constexpr const char* kMemoryCleared = "缓存中数据已清除!";
inline constexpr const char* kMasterChipDone = "编程母片制作成功!";

}  // namespace kvl::text
