#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kvl {

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  // A link is followed, so that the file it names is replaced rather than the link.
  struct stat info {};
  if (::lstat(target_.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  // Only a regular file is replaced: a device, a fifo or a folder of that name is left alone.
  if (::stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return;
  // A name of its own in the target's folder, so that the rename stays on one file system.
  const std::string base = target_ + ".kvlwriter-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = base + std::to_string(attempt) + ".tmp";
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temp_.clear();
    return;
  }
  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool ReplacingFile::Write(const void* data, std::size_t n) {
  const auto* bytes = static_cast<const char*>(data);
  while (fd_ >= 0 && n > 0) {
    const ssize_t w = ::write(fd_, bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    bytes += w;
    n -= static_cast<std::size_t>(w);
  }
  if (n == 0 && fd_ >= 0) return true;
  Discard();
  return false;
}

bool ReplacingFile::Commit() {
  if (fd_ < 0) return false;
  const bool flushed = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!flushed || !closed || std::rename(temp_.c_str(), target_.c_str()) != 0) {
    Discard();
    return false;
  }
  temp_.clear();
  return true;
}

}  // namespace kvl
