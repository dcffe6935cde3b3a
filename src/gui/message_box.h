#pragma once
// A message box owned by a window: caption, icon, OK or Yes/No, with the buttons labelled
// in Chinese. Runs modally on the GUI thread.
#include <QWidget>
#include <string>

#include "station/operator.h"

namespace kvl {

// The caption shown when the caller gives none (the program's name).
inline constexpr char kDefaultCaption[] = "kvlwriter";

Answer ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                      Icon icon, Buttons buttons);

}  // namespace kvl
