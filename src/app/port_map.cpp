/*
 * Builds the four COM port rows for the mapping dialog and writes the user's choices back to the
 * settings file. Rows lists the ports present now and turns each device into choices: one per
 * by-id name, then one for the device itself. It prepends the port's own ttyS default and selects
 * the choice that matches the file's current value, adding an entry when that device is absent.
 * Save takes those same rows together with the chosen indices and writes only the rows that
 * changed and are not fixed by the environment.
 */
#include "app/port_map.h"

#include <algorithm>
#include <filesystem>

#include "app/port_map_texts.h"
#include "platform/port_names.h"

namespace kvl {
namespace {

// The marker after a device the user may not open: the problem's first words
// ("无权打开"), the whole text is shown beside the choice.
std::string ProblemMarker(const std::string& problem) {
  if (problem.empty()) return "";
  // Keeps the problem text up to its first " (", so "A (B)" gives the marker " (A)".
  return " (" + problem.substr(0, problem.find(" (")) + ")";
}

std::vector<PortChoice> DeviceChoices(const std::vector<FoundPort>& found, const PortLister& lister) {
  std::vector<PortChoice> choices;
  // Every by-id choice comes before every plain device choice, so a port with two by-id names adds
  // two entries here and one more in the second loop.
  for (const FoundPort& port : found) {
    for (const std::string& name : port.byIdNames) {
      const std::string shown = "by-id/" + std::filesystem::path(name).filename().string();
      choices.push_back({lister.OnThisMachine(name),
                         shown + " → " + port.device + ProblemMarker(port.accessProblem),
                         port.accessProblem});
    }
  }
  for (const FoundPort& port : found) {
    choices.push_back({lister.OnThisMachine(port.device),
                       port.device + ProblemMarker(port.accessProblem), port.accessProblem});
  }
  return choices;
}

}  // namespace

PortMap::PortMap(SettingsFile& settings, PortLister lister)
    : settings_(settings), lister_(std::move(lister)) {}

std::vector<PortMapRow> PortMap::Rows() const {
  const std::vector<FoundPort> found = lister_.List(&settings_);
  const std::vector<PortChoice> devices = DeviceChoices(found, lister_);
  std::vector<PortMapRow> rows;
  for (int n = 1; n <= 4; ++n) {
    PortMapRow row;
    row.port = "COM" + std::to_string(n);
    // The port's own device, whatever the environment says.
    row.choices.push_back({"", text::kPortMapDefault + ("/dev/ttyS" + std::to_string(n - 1)), ""});
    row.choices.insert(row.choices.end(), devices.begin(), devices.end());
    const auto mapped = settings_.Get(SettingsFile::kPortMapSection, row.port);
    // An empty value in the file counts as no mapping and leaves current at 0, the default.
    if (mapped && !mapped->empty()) {
      auto at = std::find_if(row.choices.begin(), row.choices.end(),
                             [&](const PortChoice& c) { return c.value == *mapped; });
      if (at == row.choices.end()) {
        // A device not present now (an adapter unplugged) stays mapped unless changed here.
        row.choices.push_back({*mapped, *mapped + text::kPortMapAbsent, ""});
        at = row.choices.end() - 1;
      }
      row.current = static_cast<int>(at - row.choices.begin());
    }
    row.environmentDevice = EnvironmentMapping(row.port);
    // A row mapped by the environment gets the variable's name, which makes Save skip that row.
    if (!row.environmentDevice.empty()) row.environmentVariable = "KVLWRITER_" + row.port;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool PortMap::Save(const std::vector<PortMapRow>& rows, const std::vector<int>& chosen) {
  std::vector<SettingsFile::Change> changes;
  for (std::size_t i = 0; i < rows.size() && i < chosen.size(); ++i) {
    const PortMapRow& row = rows[i];
    const int choice = chosen[i];
    // Unchanged, out-of-range and environment-set rows add nothing to the batch.
    if (!row.environmentVariable.empty() || choice == row.current || choice < 0 ||
        choice >= static_cast<int>(row.choices.size())) {
      continue;
    }
    const std::string& value = row.choices[static_cast<std::size_t>(choice)].value;
    changes.push_back({SettingsFile::kPortMapSection, row.port,
                       value.empty() ? std::nullopt : std::optional<std::string>(value)});
  }
  // When nothing changed, no write is attempted and the result is true.
  return changes.empty() || settings_.Update(changes);
}

}  // namespace kvl
