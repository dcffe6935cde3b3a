#pragma once
// The program's one settings file: an INI file under $XDG_CONFIG_HOME/kvlwriter/ (default
// ~/.config/kvlwriter/), or under $KVLWRITER_CONFIG_DIR when that is set (tests, demos).
// It holds the remembered port under the registry key and value names the writer's tools
// have always used, and the mapping of port names to device paths. One object may be read
// by the worker (which port a name leads to) while the window changes it: every call is
// safe from any thread.
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvl {

class SettingsFile {
 public:
  // The registry key and value that remember the last port.
  static constexpr const char* kPortSection = "Software\\kvlwriter";
  static constexpr const char* kPortValue = "com-kvl20a";
  // Section mapping "COM1".."COM4" to device paths.
  static constexpr const char* kPortMapSection = "ports";

  explicit SettingsFile(std::string path);
  // The default location, from the environment.
  static std::string DefaultPath();

  // Reads the file; a missing or unreadable file gives no values and no error. A value
  // ends before an inline comment (" ; ...").
  void Load();
  // Writes the file atomically (temporary file, then rename); false on failure. The file
  // keeps every line as it was read (comments, other sections and keys) except the values
  // Set since: a key's own line gets its new value, a new key goes to the end of its
  // section, a new section to the end of the file.
  bool Save() const;

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Drops the key: its line goes from the file at the next save.
  void Remove(const std::string& section, const std::string& key);
  const std::string& Path() const { return path_; }

  // One change of Update: a new value, or none to remove the key.
  struct Change {
    std::string section;
    std::string key;
    std::optional<std::string> value;
  };
  // Reads the file again (so what another program or an earlier save wrote stays), makes
  // the changes and saves, all at once. The changes hold in this object even when the
  // file could not be written; false then.
  bool Update(const std::vector<Change>& changes);

 private:
  void LoadLocked();
  bool SaveLocked() const;
  void SetLocked(const std::string& section, const std::string& key,
                 std::optional<std::string> value);
  std::vector<std::string> Merged() const;

  std::string path_;
  std::map<std::string, std::map<std::string, std::string>> sections_;
  std::vector<std::string> lines_;  // the file as last loaded
  std::set<std::pair<std::string, std::string>> changed_;  // (section, key) set or removed since
  mutable std::mutex mutex_;
};

}  // namespace kvl
