#pragma once
// Operation 37: read the writer's offline configuration from its EEPROM and show it.
#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kReadConfigurationCode = 37;

// Links up with operation 37, then reads the four records (programming, flags, ID code,
// counter), each answered by "OK". Fills the command block bytes 8-23, the station's
// counts and ID code settings, and the ID code and counter fields of the window. Runs on
// the calling thread. A reply other than "OK" ends the read with false, silently.
bool ReadConfiguration(Context& ctx);

}  // namespace kvl

namespace kvl {

// What the last successful read brought, as the PC keeps it: the option bytes as read,
// and the ID code and counter values after the out-of-range replacements.
struct WriterConfiguration {
  std::uint8_t voltages = 0;
  std::uint8_t options = 0;
  std::uint8_t flags = 0;
  std::uint32_t idRomAddress = 0;
  std::uint32_t idStartValue = 0;
  std::uint32_t idStep = 0;
  std::uint32_t counter = 0;
  std::uint32_t counterMaximum = 0;
};

// Taken right after a successful ReadConfiguration, before anything changes the block.
WriterConfiguration CaptureConfiguration(const Station& station);

}  // namespace kvl
