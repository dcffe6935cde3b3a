/*
 * Finds which COM port should show the writer found at start-up. SearchWriterAtStartup lists the
 * devices and probes their paths. It then collects the COM ports that the settings file maps to
 * existing devices the lister does not show, and passes these to AssignComPort. AssignComPort
 * picks a port that already leads to the writer, or else a free one. A free port is mapped to the
 * writer and saved before its name is returned.
 */
#include "app/startup_search.h"

#include <algorithm>
#include <filesystem>

#include "app/port_search.h"

namespace kvl {
namespace {

// Plain linear search; duplicates in names make no difference.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ComAssignment AssignComPort(const FoundPort& hit, const std::vector<FoundPort>& found,
                            const std::vector<std::string>& mappedElsewhere) {
  // When the device already has a COM name, its first one is used and nothing new is mapped.
  if (!hit.comNames.empty()) return {hit.comNames.front(), false};
  for (int n = 1; n <= 4; ++n) {
    const std::string port = "COM" + std::to_string(n);
    // A port mapped by the environment, or by the file to an unlisted device that exists, counts
    // as taken and is skipped.
    if (!EnvironmentMapping(port).empty() || Contains(mappedElsewhere, port)) continue;
    // A port that is listed only by devices with an access problem is not working, so it can be
    // mapped again to the writer.
    const bool working = std::any_of(found.begin(), found.end(), [&](const FoundPort& p) {
      return p.accessProblem.empty() && Contains(p.comNames, port);
    });
    // Example: COM1 leads to an openable device and COM2 is environment-mapped, so the result is
    // {"COM3", true}.
    if (!working) return {port, true};
  }
  // All four ports are taken: the port comes back empty with newMapping false.
  return {};
}

std::string SearchWriterAtStartup(const PortLister& lister, SettingsFile& settings,
                                  PortOpener& opener, Clock& clock) {
  // The settings are passed in so the lister can name ports the file maps.
  const std::vector<FoundPort> found = lister.List(&settings);
  const std::vector<std::string> paths = ProbePaths(found, lister);
  const auto answered = FindWriterPort(paths, opener, clock);
  // No device answered the detection exchange, so the result is empty.
  if (!answered) return {};
  const std::size_t at =
      static_cast<std::size_t>(std::find(paths.begin(), paths.end(), *answered) - paths.begin());
  std::vector<std::string> mappedElsewhere;
  for (int n = 1; n <= 4; ++n) {
    const std::string port = "COM" + std::to_string(n);
    // A found device decides by itself whether the port works.
    const bool listed = std::any_of(found.begin(), found.end(),
                                    [&](const FoundPort& p) { return Contains(p.comNames, port); });
    if (listed) continue;
    const auto mapped = settings.Get(SettingsFile::kPortMapSection, port);
    std::error_code ec;
    // The error_code form of exists does not throw; an unreadable path simply counts as not
    // existing.
    if (mapped && !mapped->empty() && std::filesystem::exists(*mapped, ec)) {
      mappedElsewhere.push_back(port);
    }
  }
  const ComAssignment assignment = AssignComPort(found[at], found, mappedElsewhere);
  // With no free COM port, the writer is shown by its device path.
  if (assignment.port.empty()) return *answered;
  if (assignment.newMapping) {
    // A failed save still maps the port for this run.
    settings.Update({{SettingsFile::kPortMapSection, assignment.port, *answered}});
  }
  return assignment.port;
}

}  // namespace kvl
