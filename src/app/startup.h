#pragma once
// Start-up of the main window and the remembered port.
#include <string>

#include "link/context.h"
#include "platform/settings_file.h"

namespace kvl {

// The port the settings file remembers: "COM1".."COM4" for the values "com1".."com4"
// (case-sensitive), empty for "com0", anything else, or no value at all.
std::string RememberedPort(const SettingsFile& settings);

// Writes the first checked port button as "com1".."com4", or "com0" when none is checked.
// A failure to write is ignored.
void SavePortSetting(SettingsFile& settings, const Controls& controls);

// The port button of "COM1".."COM4", or 0 for any other name.
int PortButtonFor(const std::string& portName);

// Checks the port button of portName and unchecks the other three; a name that is no
// button ("/dev/ttyUSB0") leaves them all.
void ShowProbedPort(Controls& controls, const std::string& portName);

// Start-up steps before detection: debug mode off, shared flags cleared, the memory view
// hidden, both memory images erased. The boxes that start-up fills (address range,
// counts, ID code) are disabled until it has filled them, so nothing the operator types
// while the writer is probed is overwritten.
void PrepareStartup(Context& ctx);

// Start-up steps after detection: the default address range and voltage boxes, the held
// counts restarted, the ID code controls from the switch byte; the boxes enabled again.
void FinishStartup(Context& ctx);

}  // namespace kvl
