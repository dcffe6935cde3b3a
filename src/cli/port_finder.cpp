/*
 * Lists serial devices under the root the environment names; FindAutoPort also probes those paths
 * with the opener and clock.
 */
#include "cli/port_finder.h"

#include "app/port_search.h"

namespace kvl::cli {

std::vector<FoundPort> FindSerialPorts(const SettingsFile* settings) {
  return PortLister(DeviceRootFromEnvironment()).List(settings);
}

std::string FindAutoPort(PortOpener& opener, Clock& clock, const SettingsFile* settings) {
  const PortLister lister(DeviceRootFromEnvironment());
  return FindWriterPort(ProbePaths(lister.List(settings), lister), opener, clock).value_or("");
}

}  // namespace kvl::cli
