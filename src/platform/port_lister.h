#pragma once
// Finding the serial devices of this machine: the stable /dev/serial/by-id names with the
// devices they lead to, USB adapters (ttyUSB*, ttyACM*) and the on-board ports (ttyS*) that
// have a UART behind them, which of the window's COM1..COM4 leads to each, and whether the
// user may open it. The root folder can point at a fake tree for tests.
#include <functional>
#include <string>
#include <vector>

namespace kvl {

class SettingsFile;

struct FoundPort {
  std::string device;                  // "/dev/ttyUSB0", as seen from the root
  std::vector<std::string> byIdNames;  // "/dev/serial/by-id/usb-..." leading to it
  std::vector<std::string> comNames;   // "COM1".. mapped to it
  std::string accessProblem;           // empty when the user may open it
};

class PortLister {
 public:
  // errno of an open for reading and writing of a path (0 when it would succeed); the
  // default asks access(2).
  using AccessCheck = std::function<int(const std::string& path)>;

  explicit PortLister(std::string root = "/", AccessCheck access = {});

  const std::string& Root() const { return root_; }
  // Where a path as the lister shows it ("/dev/ttyUSB0") is on this machine: under the
  // root folder, or the path itself when the root is "/".
  std::string OnThisMachine(const std::string& path) const;

  // By-id devices first (in name order), then the others, each device once.
  std::vector<FoundPort> List(const SettingsFile* settings) const;

 private:
  std::string Real(const std::string& path) const;  // the path under the root, links resolved
  std::string root_;
  AccessCheck access_;
};

// The text for an access problem with errno e: the dialout hint for a permission error.
std::string AccessProblemText(int e);

// The root folder the programs look for serial devices under: KVLWRITER_DEV_ROOT when set
// (tests point it at a fake tree), otherwise "/".
std::string DeviceRootFromEnvironment();

}  // namespace kvl
