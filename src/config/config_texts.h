/*
 * Chinese messages for the operation password: refusal, successful change, the warning that code
 * encrypted under the old password must be downloaded again, timeout and failed change.
 */
#pragma once
// The operator-visible texts of the operation password.
namespace kvl::text {

inline constexpr const char* kPasswordRefused = "密码输入错误!该操作无法继续!";
inline constexpr const char* kPasswordChanged = "密码修改成功! 请您牢记新密码!";
inline constexpr const char* kPasswordChangedNotice =
    "你已修改了操作密码,由于本机存储器代码是采用旧密码系统进行加密,\n"
    "因此必须重新下载代码和制作脱机烧写母片,以保证内存代码的正确有效!";
inline constexpr const char* kPasswordChangedCaption = "警告:";
inline constexpr const char* kPasswordTimedOut = "本次操作超时!请重新启动本操作!";
inline constexpr const char* kPasswordChangeFailed = "修改密码操作失败!";

}  // namespace kvl::text
