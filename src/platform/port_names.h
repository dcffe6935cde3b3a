#pragma once
// Where the port names of the window ("COM1".."COM4") lead on Linux. By default COMn is
// /dev/ttyS(n-1); the settings file ([ports] COM1=/dev/ttyUSB0) or the environment
// (KVLWRITER_COM1=/dev/ttyUSB0, which wins) maps a name elsewhere. Any other name is taken
// as a device path as it stands.
#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace kvl {

class SettingsFile;

std::string DevicePathFor(const std::string& portName, const SettingsFile* settings);

// The device the environment maps portName to (KVLWRITER_COM1=...), or empty.
std::string EnvironmentMapping(const std::string& portName);

// Opens ports by name. The POSIX opener maps names as above; the virtual writer and tests
// provide their own.
class PortOpener {
 public:
  virtual ~PortOpener() = default;
  // Null when the port cannot be opened; error (if given) then says why.
  virtual std::unique_ptr<SerialPort> Open(const std::string& portName, std::string* error) = 0;
};

class PosixPortOpener final : public PortOpener {
 public:
  explicit PosixPortOpener(const SettingsFile* settings = nullptr) : settings_(settings) {}
  std::unique_ptr<SerialPort> Open(const std::string& portName, std::string* error) override;

 private:
  const SettingsFile* settings_;
};

}  // namespace kvl
