/*
 * Reads the operation password from a file's first line or from the KVLWRITER_PASSWORD variable.
 * main uses these only when --password is absent, and the file comes before the environment.
 */
#include "cli/password_source.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace kvl::cli {
namespace {

// A password file holds one short line; anything longer is some other file.
constexpr std::size_t kMaxLine = 1024;

std::optional<std::string> FirstLine(std::istream& in, const std::string& path, std::string* error) {
  std::string line;
  char c;
  while (in.get(c) && c != '\n') {
    // Stops with an error only when a 1025th character would be added, so a first line of exactly
    // 1024 characters is accepted.
    if (line.size() == kMaxLine) {
      *error = "密码文件过长: " + path;
      return std::nullopt;
    }
    line += c;
  }
  if (in.bad()) {
    *error = "无法读取密码文件: " + path;
    return std::nullopt;
  }
  // A trailing carriage return is dropped so CRLF files give the same password; an empty file or
  // empty first line gives the empty password, not an error.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> ReadPasswordFile(const std::string& path, std::string* error) {
  if (path == "-") return FirstLine(std::cin, "-", error);
  std::error_code ec;
  // Checked before opening, so a folder or fifo is refused instead of waited on.
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = "密码文件不存在或不是普通文件: " + path;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "无法读取密码文件: " + path;
    return std::nullopt;
  }
  return FirstLine(in, path, error);
}

std::optional<std::string> PasswordFromEnvironment() {
  const char* value = std::getenv(kPasswordVariable);
  // An unset variable gives nothing, which leaves the password unset; a set but empty variable
  // gives the empty password.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace kvl::cli
