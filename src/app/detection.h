#pragma once
// Probing one port for the writer, and showing the options the writer reported.
#include <functional>
#include <string>

#include "link/context.h"
#include "platform/port_names.h"

namespace kvl {

// Closes the port held so far, opens portName, requests the large driver queues, fills the
// command block with 0x55, refreshes it from the window and links up with operation 1.
// True when a writer is present, idle and not locked. After a failed open the station
// holds no port and openError (when given) says why the open failed; it is empty when the
// port opened and the link-up failed.
bool OpenPort(Context& ctx, PortOpener& opener, const std::string& portName,
              std::string* openError = nullptr);

// The probe: OpenPort, once more after 100 ms when it fails; on success the detection text
// and readConfiguration, otherwise the red busy text with timer 0 armed; when the port
// itself would not open, the busy text is followed by the reason. BusyFlag is set
// while the port is probed.
void DetectWriter(Context& ctx, PortOpener& opener, const std::string& portName,
                  const std::function<void()>& readConfiguration);

// The option display after start-up detection: checks the option buttons that the
// command block's option bytes call for (never unchecks one), then clears the two counter
// switches of the flags byte.
void ShowWriterOptions(Context& ctx);

}  // namespace kvl
