#include "platform/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kvl {
namespace {

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::string SettingsFile::DefaultPath() {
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
  sections_.clear();
  std::ifstream in(path_);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      section = t.substr(1, t.size() - 2);
      continue;
    }
    auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    sections_[section][Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
  }
}

bool SettingsFile::Save() const {
  std::error_code ec;
  std::filesystem::path target(path_);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    for (const auto& [name, values] : sections_) {
      out << '[' << name << "]\n";
      for (const auto& [key, value] : values) out << key << '=' << value << '\n';
      out << '\n';
    }
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, target, ec);
  return !ec;
}

std::optional<std::string> SettingsFile::Get(const std::string& section,
                                             const std::string& key) const {
  auto s = sections_.find(section);
  if (s == sections_.end()) return std::nullopt;
  auto v = s->second.find(key);
  if (v == s->second.end()) return std::nullopt;
  return v->second;
}

void SettingsFile::Set(const std::string& section, const std::string& key,
                       const std::string& value) {
  sections_[section][key] = value;
}

}  // namespace kvl
