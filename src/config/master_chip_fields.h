#pragma once
// What the master chip confirmation (CMchipSet) shows: for each of its value fields the
// control id, the label beside it and the value, worked out from the settings the master
// chip is about to receive. The window's dialog and the command line's table both use it.
#include <string>
#include <vector>

#include "station/operator.h"

namespace kvl {

struct MasterChipField {
  int id;
  std::string label;
  std::string value;
  bool automaticStep;  // one of the "▲" rows of the group "4. 已选择自动编程系统: "
};

// The fields in the order the dialog lists them.
std::vector<MasterChipField> MasterChipFields(const Operator::MasterChipSettings& settings);

}  // namespace kvl

namespace kvl::text {

inline constexpr const char* kMasterChipTitle = "请确认母片脱机编程设置";
inline constexpr const char* kMasterChipHeading = "在制作母片前,请您确认母片脱机编程所需的各选项: ";
inline constexpr const char* kMasterChipStepsGroup = "4. 已选择自动编程系统: ";
inline constexpr const char* kMasterChipClosing[] = {
    "如确认以上所列编程选项, 并已加载了正确的烧写代码,",
    "请按[确定]按钮开始按设定要求进行制脱机编程母片, 否则",
    "请按[取消]按钮返回到主窗口重新设定后再行启动制作....",
};
inline constexpr const char* kMasterChipOk = "确    定";
inline constexpr const char* kMasterChipCancel = "取    消";
inline constexpr const char* kMarkYes = "√";
inline constexpr const char* kMarkNo = "×";

}  // namespace kvl::text
