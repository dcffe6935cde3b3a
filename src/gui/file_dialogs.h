#pragma once
// The standard open and save dialogs, owned by a window, with a filter string in the
// "description|patterns|...||" form. The save dialog asks no overwrite question and adds
// no extension: the name is used exactly as typed.
#include <QWidget>
#include <optional>
#include <string>

namespace kvl {

std::optional<std::string> ChooseOpenFile(QWidget* owner, const std::string& filter);
std::optional<std::string> ChooseSaveFile(QWidget* owner, const std::string& filter);

}  // namespace kvl
