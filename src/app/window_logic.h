#pragma once
// The enable rules, face switch and small text rules of the main window's options, on any
// Controls (the Panel in the window and the command line, a fake in tests).
#include "app/panel.h"
#include "station/command_block.h"
#include "station/controls.h"

namespace kvl {

// The chip type's enable rules (114 OTP, 115 MTP). OTP disables the MTP-only options and
// forces 5.0V and 12V; MTP enables them again and leaves every check as it is. The chip
// type buttons themselves are left as they are.
void SelectChipType(Controls& controls, int chipTypeId);

// Follows 使能ID码写入功能 (20007): bit 4 of block byte 10 and the three ID code boxes.
void ApplyIdCodeSwitch(CommandBlock& block, Controls& controls);
// Its two halves: the boxes enabled while 20007 is checked (returns whether it is), and
// the bit.
bool EnableIdCodeBoxes(Controls& controls);
void SetIdCodeBit(CommandBlock& block, bool on);

// Switches between the operation face (false) and the memory-view face (true).
void ShowCodeView(Controls& controls, bool on);

// The voltage box text that clicking 116, 117, 30001 or 30002 shows; other ids do nothing.
void ShowVoltageText(Controls& controls, int buttonId);

// The memory-view grid as it is first set up: "ADDR" (45 px) and "0".."F" (26 px each), all
// centred, 16 rows, grid lines, hot-track and full-row selection.
ListViewSetup CodeViewSetup();

// The state change a click makes before the window hears of it: a check box toggles; a
// radio button becomes checked and the other radio buttons of its group box unchecked.
// Other controls, and the port buttons (see below), are left as they are. For front ends
// without native radio groups.
void ApplyClickState(Controls& controls, int id);

// The port buttons COM1..COM4 show the port the window probes: a click does not check one
// by itself; the writer session checks it when it accepts the probe. So a click refused
// while an operation runs leaves the buttons, and the port saved at exit, as they were.
bool CheckedByProbe(int id);

// True when the control and its group box (if any) are visible.
bool Shown(const Controls& controls, int id);

}  // namespace kvl
