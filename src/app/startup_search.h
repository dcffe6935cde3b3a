#pragma once
// Start-up when no port is remembered: the devices found on this machine are probed for
// the writer with the detection exchange, and the first that answers is shown on a COM
// port, so the window reads as it does after a click on that port button.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/port_lister.h"
#include "platform/port_names.h"
#include "platform/settings_file.h"

namespace kvl {

struct ComAssignment {
  std::string port;         // "COM1".."COM4", or empty: none is free, use the device's path
  bool newMapping = false;  // the port is to be mapped to the device
};

// Which COM port shows a writer found on hit: the first already leading to it; otherwise
// the first without a working mapping, to be mapped to it; otherwise none. A port works
// when it leads to a found device the user may open, when the settings file maps it to a
// device that exists (listed in mappedElsewhere: a terminal the lister does not show), or
// when the environment maps it (the file cannot change it).
ComAssignment AssignComPort(const FoundPort& hit, const std::vector<FoundPort>& found,
                            const std::vector<std::string>& mappedElsewhere);

// Probes the devices the lister finds (those the user may open, in its order) and returns
// the port to detect the writer on: "COM1".."COM4", after mapping it in settings when it
// did not lead there yet (saved, so the next start-up goes straight to it), or the
// device's path when no COM port is free; empty when no writer answers.
std::string SearchWriterAtStartup(const PortLister& lister, SettingsFile& settings,
                                  PortOpener& opener, Clock& clock);

}  // namespace kvl
