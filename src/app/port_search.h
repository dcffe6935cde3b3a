#pragma once
// Looking for the writer on several devices: each is probed with the detection exchange
// (open, link up with operation 1) on a station of its own, so nothing of the program's
// own station, window or status line is touched, and closed again.
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/port_lister.h"
#include "platform/port_names.h"

namespace kvl {

// The path to probe for each found port, in the same order: its first by-id name (stable
// across plugging) or else the device, where it is on this machine; empty for a port the
// user may not open.
std::vector<std::string> ProbePaths(const std::vector<FoundPort>& found, const PortLister& lister);

// The first of the devices on which a writer answers, in the order given.
std::optional<std::string> FindWriterPort(const std::vector<std::string>& devices,
                                          PortOpener& opener, Clock& clock);

}  // namespace kvl
