#pragma once
// A file written whole or not at all: the bytes go into a temporary file in the target's
// folder, which replaces the target only when Commit succeeds. Until then, and whenever
// anything fails, the target keeps its old content (or stays absent) and the temporary
// file is removed when the object goes.
#include <cstddef>
#include <string>

namespace kvl {

class ReplacingFile {
 public:
  // Creates the temporary file next to target. Ok() tells whether that worked.
  explicit ReplacingFile(std::string target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  // Appends n bytes; false (and the file is then given up) when they could not all go.
  bool Write(const void* data, std::size_t n);
  // Flushes the temporary file to disk and renames it over the target; false when any
  // step failed, with the target untouched.
  bool Commit();
  const std::string& Target() const { return target_; }

 private:
  void Discard();

  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace kvl
