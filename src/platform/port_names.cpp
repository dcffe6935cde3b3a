/*
 * Maps a window port name to a device path by trying the environment first, then the [ports]
 * section of the settings, then the on-board default. The POSIX opener opens whatever path that
 * gives.
 */
#include "platform/port_names.h"

#include <cstdlib>

#include "platform/posix_serial_port.h"
#include "platform/settings_file.h"

namespace kvl {

std::string DevicePathFor(const std::string& portName, const SettingsFile* settings) {
  // Only COM1 to COM4 are mapped; COM5 or com1 pass through as paths.
  bool isCom = portName.size() == 4 && portName.compare(0, 3, "COM") == 0 && portName[3] >= '1' &&
               portName[3] <= '4';
  if (!isCom) return portName;
  if (std::string mapped = EnvironmentMapping(portName); !mapped.empty()) return mapped;
  if (settings != nullptr) {
    // An empty value in the settings counts as unset.
    if (auto mapped = settings->Get(SettingsFile::kPortMapSection, portName); mapped && !mapped->empty()) {
      return *mapped;
    }
  }
  // The digit minus one names the device: COM1 gives /dev/ttyS0 and COM4 gives /dev/ttyS3.
  return "/dev/ttyS" + std::string(1, static_cast<char>(portName[3] - 1));
}

std::string EnvironmentMapping(const std::string& portName) {
  const std::string variable = "KVLWRITER_" + portName;
  const char* mapped = std::getenv(variable.c_str());
  return mapped != nullptr ? mapped : "";
}

std::unique_ptr<SerialPort> PosixPortOpener::Open(const std::string& portName, std::string* error) {
  return PosixSerialPort::Open(portName, DevicePathFor(portName, settings_), error);
}

}  // namespace kvl
