#pragma once
// The program's own icon (data/kvlwriter.svg, built into the program), drawn at the sizes
// a desktop asks for: title bar, task bar, switcher.
#include <QIcon>

namespace kvl {

QIcon WindowIcon();

}  // namespace kvl
