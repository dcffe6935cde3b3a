#pragma once
// The texts by which the command line recognises that a chip operation succeeded: the
// status text each operation ends with when all went well (a prefix where a value follows).
namespace kvl::cli::result_text {

inline constexpr const char* kMemoryChecksum = "编程内存检查和 =  ";  // download, mem-sum
inline constexpr const char* kChipChecksum = "芯片检查和 =  ";
inline constexpr const char* kBlank = "芯片是空的, 在地址空间: ";
inline constexpr const char* kVerified = "校验芯片成功";
inline constexpr const char* kAutoProgrammed = "自动编程已成功完成";
inline constexpr const char* kAutoProgramLocked = "编程器已被锁定,请先解除锁定后再行操作!";
inline constexpr const char* kErased = "芯片已擦除!";
inline constexpr const char* kSmartEnabled = "芯片SMART系统已使能!";
inline constexpr const char* kReadProtected = "芯片读保护已使能!";
inline constexpr const char* kLdcProtected = "芯片LDC保护已使能!";
inline constexpr const char* kHardwareProtected = "芯片硬件写保护成功!";
inline constexpr const char* kCopied = "拷贝芯片数据检查和 =  ";
inline constexpr const char* kStorageInitialised = "初始化存储器成功!";

}  // namespace kvl::cli::result_text
