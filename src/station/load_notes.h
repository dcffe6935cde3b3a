#pragma once
// What a code-file load passed over without failing: lines that held no readable record
// and records of types that carry no code for this program. The window shows its usual
// load texts; the command line warns with these.
#include <cstddef>
#include <string>
#include <vector>

namespace kvl {

struct LoadNotes {
  std::size_t skippedLines = 0;
  std::size_t ignoredRecords = 0;
  // The first few of each, e.g. "line 12: character outside the hexadecimal set".
  std::vector<std::string> details;
  static constexpr std::size_t kMaxDetails = 10;

  bool Empty() const { return skippedLines == 0 && ignoredRecords == 0; }
  void Note(std::size_t line, const std::string& what) {
    if (details.size() < kMaxDetails) details.push_back("line " + std::to_string(line) + ": " + what);
  }
};

}  // namespace kvl
