#pragma once
// Just enough JSON for the command line's one result object.
#include <string>
#include <utility>
#include <vector>

namespace kvl::cli {

// A quoted JSON string with the necessary escapes. UTF-8 passes through; bytes that are not
// UTF-8 become U+FFFD, so that the document stays valid.
std::string JsonString(const std::string& text);

// An object whose members keep the order they were added in.
class JsonObject {
 public:
  JsonObject& Add(const std::string& key, const std::string& text);  // a string
  JsonObject& AddRaw(const std::string& key, std::string json);     // any JSON value
  JsonObject& Add(const std::string& key, bool value);
  JsonObject& Add(const std::string& key, long long value);
  JsonObject& Add(const std::string& key, const std::vector<std::string>& texts);
  std::string Str() const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

}  // namespace kvl::cli
