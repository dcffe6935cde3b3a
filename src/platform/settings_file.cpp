/*
 * Reads an INI file into a section-to-key-to-value map while keeping every raw line, and writes it
 * back by patching only the keys recorded as changed. Load and Update fill sections_ and lines_
 * and clear changed_; Set and Remove change the map and record the pair; Save rebuilds the text
 * through Merged, which applies each recorded change to a copy of the raw lines, then writes a
 * temporary file and renames it over the path. Public calls take the mutex and delegate to the
 * Locked helpers, so Update can reload, change and save under one lock.
 */
#include "platform/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kvl {
namespace {

// An all-blank string gives an empty result; otherwise the span from the first to the last
// non-blank, so "  a b \r" gives "a b".
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Where an inline comment starts in a value: a ';' at the start or after a blank.
std::size_t CommentAt(const std::string& value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A ';' inside a word, as in "a;b", stays part of the value; only "a ;b" or a leading ';'
    // starts a comment.
    if (value[i] == ';' && (i == 0 || value[i - 1] == ' ' || value[i - 1] == '\t')) return i;
  }
  return std::string::npos;
}

// A line read as a section header: its name, or nothing.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string t = Trim(line);
  // Both brackets are needed, so "[]" names the empty section; blanks inside the brackets are kept
  // in the name.
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return t.substr(1, t.size() - 2);
  return std::nullopt;
}

// A line read as "key = value ; comment": its trimmed key, or nothing for blank lines,
// comments and anything else.
std::optional<std::string> KeyOf(const std::string& line) {
  const std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return std::nullopt;
  // Only the first '=' splits, so "a=b=c" has key "a" and value "b=c".
  const auto eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Trim(t.substr(0, eq));
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::DefaultPath() {
  // Precedence: KVLWRITER_CONFIG_DIR, then XDG_CONFIG_HOME, then HOME, and finally the current
  // directory; an empty variable counts as unset.
  if (const char* dir = std::getenv("KVLWRITER_CONFIG_DIR"); dir && *dir) {
    return std::string(dir) + "/kvlwriter.ini";
  }
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/kvlwriter/kvlwriter.ini";
  }
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/kvlwriter/kvlwriter.ini";
}

void SettingsFile::Load() {
  std::lock_guard lock(mutex_);
  LoadLocked();
}

void SettingsFile::LoadLocked() {
  // Clearing changed_ forgets any Set made before the reload; Update sets its changes again after
  // loading.
  sections_.clear();
  lines_.clear();
  changed_.clear();
  // A missing file leaves the stream failed, so the loop never runs and all three containers stay
  // empty.
  std::ifstream in(path_);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    // Every line is kept, headers and comments included, so Merged can rebuild the file around the
    // changes.
    lines_.push_back(line);
    if (auto name = SectionOf(line)) {
      section = *name;
      continue;
    }
    auto key = KeyOf(line);
    if (!key) continue;
    // KeyOf found an '=', so find cannot miss here. "port = /dev/ttyS0 ; adapter" gives
    // "/dev/ttyS0". Lines before any header fall in the section with the empty name, and a
    // repeated key keeps the value of its last line.
    std::string value = line.substr(line.find('=') + 1);
    value = Trim(value.substr(0, CommentAt(value)));
    sections_[section][*key] = value;
  }
}

std::vector<std::string> SettingsFile::Merged() const {
  // Works on a copy, so lines_ stays as loaded and each save reapplies the same changes to the
  // loaded text.
  std::vector<std::string> lines = lines_;
  for (const auto& change : changed_) {
    // Named copies, not structured bindings: clang 14 cannot capture those in a lambda.
    const std::string& section = change.first;
    const std::string& key = change.second;
    const auto held = sections_.find(section);
    if (held == sections_.end() || held->second.count(key) == 0) {
      // Removed: every line of the key in its section goes.
      std::string current;
      // erase_if visits lines in order, so current always holds the header above the line being
      // tested, and every line of the key in that section goes.
      std::erase_if(lines, [&](const std::string& line) {
        if (auto name = SectionOf(line)) current = *name;
        return current == section && KeyOf(line) == key;
      });
      continue;
    }
    const std::string& value = held->second.at(key);
    // The key's own line keeps its spacing and comment; only the value changes.
    std::string current;
    // Tracks the header or the last non-blank line of the section, so a new key lands before any
    // trailing blank lines.
    std::size_t lastInSection = std::string::npos;
    bool found = false;
    for (std::size_t i = 0; i < lines.size() && !found; ++i) {
      if (auto name = SectionOf(lines[i])) {
        current = *name;
        if (current == section) lastInSection = i;
        continue;
      }
      if (current != section) continue;
      if (!Trim(lines[i]).empty()) lastInSection = i;
      if (KeyOf(lines[i]) != key) continue;
      // A file written with CR LF keeps them.
      const bool cr = !lines[i].empty() && lines[i].back() == '\r';
      if (cr) lines[i].pop_back();
      const std::size_t eq = lines[i].find('=');
      const std::string rest = lines[i].substr(eq + 1);
      // An inline comment stays, with the blanks before it.
      std::size_t commentAt = CommentAt(rest);
      if (commentAt == std::string::npos) commentAt = rest.size();
      while (commentAt > 0 && (rest[commentAt - 1] == ' ' || rest[commentAt - 1] == '\t')) --commentAt;
      const std::string comment = CommentAt(rest) == std::string::npos ? "" : rest.substr(commentAt);
      lines[i] = lines[i].substr(0, eq + 1) + value + comment + (cr ? "\r" : "");
      found = true;
    }
    if (found) continue;
    const std::string entry = key + "=" + value;
    if (lastInSection != std::string::npos) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastInSection) + 1, entry);
    } else {
      // A blank line separates the new section from the text above it, unless the file already
      // ends with one.
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
      lines.push_back("[" + section + "]");
      lines.push_back(entry);
    }
  }
  return lines;
}

bool SettingsFile::Save() const {
  std::lock_guard lock(mutex_);
  return SaveLocked();
}

bool SettingsFile::SaveLocked() const {
  std::error_code ec;
  std::filesystem::path target(path_);
  // Directory errors are ignored here; they show up when the temporary file cannot be opened.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // The temporary file sits beside the target, so the rename stays on one file system.
  std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    // A line that kept its CR comes out with CR LF.
    for (const std::string& line : Merged()) out << line << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, target, ec);
  return !ec;
}

std::optional<std::string> SettingsFile::Get(const std::string& section,
                                             const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto s = sections_.find(section);
  if (s == sections_.end()) return std::nullopt;
  auto v = s->second.find(key);
  if (v == s->second.end()) return std::nullopt;
  return v->second;
}

void SettingsFile::Set(const std::string& section, const std::string& key,
                       const std::string& value) {
  std::lock_guard lock(mutex_);
  SetLocked(section, key, value);
}

void SettingsFile::Remove(const std::string& section, const std::string& key) {
  std::lock_guard lock(mutex_);
  SetLocked(section, key, std::nullopt);
}

void SettingsFile::SetLocked(const std::string& section, const std::string& key,
                             std::optional<std::string> value) {
  if (value) {
    sections_[section][key] = std::move(*value);
  } else if (auto s = sections_.find(section); s != sections_.end()) {
    s->second.erase(key);
  }
  // Removals are recorded too, even for a key that never existed; Merged then finds no line to
  // erase.
  changed_.insert({section, key});
}

bool SettingsFile::Update(const std::vector<Change>& changes) {
  std::lock_guard lock(mutex_);
  LoadLocked();
  for (const Change& change : changes) SetLocked(change.section, change.key, change.value);
  return SaveLocked();
}

}  // namespace kvl
