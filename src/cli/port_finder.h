#pragma once
// The command line's port finder: the serial devices of this machine (under
// KVLWRITER_DEV_ROOT instead of / when set, for tests), and "--port auto".
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/port_lister.h"
#include "platform/port_names.h"

namespace kvl::cli {

inline constexpr const char* kAutoPort = "auto";

std::vector<FoundPort> FindSerialPorts(const SettingsFile* settings);

// The first found device the user may open on which a writer answers the detection
// exchange, by its stable by-id name when it has one; empty when none answers.
std::string FindAutoPort(PortOpener& opener, Clock& clock, const SettingsFile* settings);

}  // namespace kvl::cli
