#include "cli/port_finder.h"

#include <cstdlib>

#include "app/port_search.h"

namespace kvl::cli {
namespace {

std::string DeviceRoot() {
  const char* root = std::getenv("KVLWRITER_DEV_ROOT");
  return root != nullptr && *root != '\0' ? root : "/";
}

}  // namespace

std::vector<FoundPort> FindSerialPorts(const SettingsFile* settings) {
  return PortLister(DeviceRoot()).List(settings);
}

std::string FindAutoPort(PortOpener& opener, Clock& clock, const SettingsFile* settings) {
  const std::string root = DeviceRoot();
  std::vector<std::string> candidates;
  for (const FoundPort& port : FindSerialPorts(settings)) {
    if (!port.accessProblem.empty()) continue;
    const std::string name = port.byIdNames.empty() ? port.device : port.byIdNames.front();
    // Under a moved root the device is opened where it really is.
    candidates.push_back(root == "/" ? name : root + name);
  }
  return FindWriterPort(candidates, opener, clock).value_or("");
}

}  // namespace kvl::cli
