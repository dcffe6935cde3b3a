#pragma once
// Creates every control of the main window from the control table, in creation order, at
// its pixel position inside its parent (the window or its group box), with its class,
// styles, font and fixed text colour.
#include <QWidget>
#include <map>

#include "app/panel.h"
#include "gui/control_host.h"

namespace kvl {

// The widgets by control id.
using ControlWidgets = std::map<int, QWidget*>;

ControlWidgets BuildControls(const std::vector<ControlSpec>& table, ControlHost& host,
                             QWidget* window);

// The smallest client size that holds every child of the window with the margin its
// left-most control keeps.
QSize ControlsExtent(const std::vector<ControlSpec>& table);

}  // namespace kvl
