/*
 * Holds the caption and the three messages shown when an ID code setting is refused, plus the
 * status texts for the outcome of writing the ID code into the chip.
 */
#pragma once
// The operator-visible texts of the ID code auto-increment.
namespace kvl::text {

inline constexpr const char* kIdInputInvalidCaption = "输入数据无效";
inline constexpr const char* kIdRomAddressInvalid =
    "无效的ROM地址设置!\n写入ROM地址最大值必须小于0xfffc,请重新输入!";
inline constexpr const char* kIdStartValueInvalid =
    "无效的写入数据初始值设置!\n写入数据初始值值必须小于0xffffff(十进制数16777215),请重新输入!";
inline constexpr const char* kIdStepInvalid = "无效的增量步进设置!\n步进值必须是1-99之间的数值,请重新输入!";
inline constexpr const char* kIdCodeWritten = "ID码写入成功!";
inline constexpr const char* kIdCodeWriteFailed = "ID码写入失败!";

}  // namespace kvl::text
