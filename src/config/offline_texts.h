#pragma once
// The operator-visible texts of the writer's offline settings: burn counters, ID code
// settings, lock, buzzer, EEPROM initialisation.
namespace kvl::text {

// Writing a change into the writer's offline settings too.
inline constexpr const char* kWriteConfigCaption = "写入配置确认";

// Burn counters.
inline constexpr const char* kClearCounterQuestion = "计数器初始值将被清零!确定吗?";
inline constexpr const char* kClearCounterCaption = "确 认";
inline constexpr const char* kClearCounterWriteQuestion =
    "是否将清零操作写入到脱机母片编程设置中去?";
inline constexpr const char* kCounterCleared = "计数器初始值已清零";
inline constexpr const char* kCounterClearFailed = "计数器初始值清零失败";
inline constexpr const char* kZeroCount = "00000";

inline constexpr const char* kPauseCountingCaption = "暂停计数";
inline constexpr const char* kResumeCountingCaption = "开始计数";
inline constexpr const char* kPauseWriteQuestion = "是否将暂停计数操作写入到脱机母片编程设置中去?";
inline constexpr const char* kCountingPaused = "机内烧写计数器已暂停计数";
inline constexpr const char* kCountingResumed = "机内烧写计数器已恢复计数";
// The writer did not take the new counting state.
inline constexpr const char* kCountingStateFailed = "机内烧写计数器计数状态设置失败!";

inline constexpr const char* kInvalidCounterMaximum =
    "无效的计数器设置!\n计数器最大计数值必须大于计数器初始值,请重新输入!";
inline constexpr const char* kInvalidInputCaption = "输入数据无效";
// A count that is not a decimal number (the dialog's fields take digits only).
inline constexpr const char* kCountNotDecimal = "无效的计数器设置!\n计数值只能输入数字,请重新输入!";
inline constexpr const char* kSetCounterWriteQuestion =
    "是否将当前计数器设置写入到脱机母片编程设置中去?";
inline constexpr const char* kSettingCounter = "正在设置计数器,请稍候......";
inline constexpr const char* kCounterSet = "计数器已成功设置!";
inline constexpr const char* kCounterSetFailed = "设置烧写计数器失败!";

// ID code settings stored in the writer.
inline constexpr const char* kStoringIdSettings = "写入增量系统设置,请稍候......";
inline constexpr const char* kIdSettingsStored = "自动序列号增量系统已成功设置!";
inline constexpr const char* kIdSettingsStoreFailed = "自动序列号增量系统设置失败!";

// Writer lock.
inline constexpr const char* kWriterLockedNow = "已设定编程器为锁定状态";
inline constexpr const char* kWriterUnlockedNow = "已解除编程器锁定状态";
inline constexpr const char* kWriterLockFailed = "编程器锁定状态操作失败";

// Buzzer.
inline constexpr const char* kBuzzerOffQuestion =
    "确实要关闭机内蜂鸣器报警么?\n脱机烧写时强烈建议开启蜂鸣报警,以方便烧写检错!";
inline constexpr const char* kBuzzerOffCaption = "关闭蜂鸣器确认";
inline constexpr const char* kBuzzerOn = "机内蜂鸣报警系统已开启";
inline constexpr const char* kBuzzerOff = "机内蜂鸣报警系统已关闭";
// The writer did not take the new buzzer state.
inline constexpr const char* kBuzzerFailed = "机内蜂鸣报警系统设置失败!";

// EEPROM initialisation.
inline constexpr const char* kEepromStages[] = {
    "正在写入EROM初始数据.....",
    "正在写入EEROM基本编程配置.....",
    "正在写入EEROM辅助配置.....",
    "正在写入EEROM编程计数器配置.....",
    "正在写入EEROM编程序列号自动增量配置.....",
    "正在写入EEROM产品序列号配置.....",
    "正在写入EEROM编程器密码配置.....",
};
inline constexpr const char* kEepromInitFailed = "初始化EEROM失败!!!";
inline constexpr const char* kEepromInitDone = "初始化EEROM完成!!!";

}  // namespace kvl::text
