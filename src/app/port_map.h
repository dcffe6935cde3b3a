#pragma once
// The window's port mapping: which device each of COM1..COM4 leads to. Offers, per port,
// "no mapping" (the port's own /dev/ttyS device), the stable by-id names of the devices
// found and the devices themselves; shows what the settings file maps now; writes the
// choice back to the settings file, which the port opener reads at its next open, so a
// change holds at once.
#include <string>
#include <vector>

#include "platform/port_lister.h"
#include "platform/settings_file.h"

namespace kvl {

struct PortChoice {
  std::string value;    // what goes into the settings file; empty: no mapping
  std::string label;    // what the drop-down shows
  std::string problem;  // why the user may not open the device, empty when they may
};

struct PortMapRow {
  std::string port;                 // "COM1".."COM4"
  std::vector<PortChoice> choices;  // no mapping first, then by-id names, then devices
  int current = 0;                  // the choice the settings file holds now
  // The environment variable that maps the port and wins over the file ("KVLWRITER_COM1"),
  // and where it leads; the row then cannot be changed here.
  std::string environmentVariable;
  std::string environmentDevice;
};

class PortMap {
 public:
  // settings must outlive the map; it is the object the port opener reads.
  PortMap(SettingsFile& settings, PortLister lister);

  // The four rows, from the devices present now.
  std::vector<PortMapRow> Rows() const;

  // Writes chosen[i] (an index into rows[i].choices) for each row whose choice differs from
  // its current one: the key COMn=value, or no key for "no mapping". Rows set by the
  // environment are left alone. False when the settings file could not be written; the
  // mapping holds for this run all the same.
  bool Save(const std::vector<PortMapRow>& rows, const std::vector<int>& chosen);

  const std::string& SettingsPath() const { return settings_.Path(); }

 private:
  SettingsFile& settings_;
  PortLister lister_;
};

}  // namespace kvl
