#pragma once
// The operator-visible texts of the programmer storage initialisation.
namespace kvl::text {

inline constexpr const char* kInitialisingStorage =
    "正在初始化编程存储器,该过程约需几秒到几十秒时间,请耐心等候......";
inline constexpr const char* kStorageInitialised = "初始化存储器成功!";
inline constexpr const char* kStorageInitFailed = "初始化编程存储器失败!请尝试重新初始化!";

}  // namespace kvl::text
