#pragma once
// Several writers print to one terminal. Every line goes out whole, in one write under one
// lock, with its writer's port in front ("[/dev/ttyUSB0] "), so that the lines of different
// writers never mix within a line. A writer's two streams collect what is written to them
// until a line ends.
#include <unistd.h>

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace kvl::cli {

// The terminal (or files) the writers share: standard output and standard error.
class SharedLines {
 public:
  enum class Stream { kOut, kErr };

  explicit SharedLines(int outFd = STDOUT_FILENO, int errFd = STDERR_FILENO);

  // Writes text (whole lines) to stream, in one piece, under the lock.
  void Write(Stream stream, std::string_view text);
  // True when a write to standard output failed (a full disk, a closed pipe).
  bool OutFailed() const;

 private:
  mutable std::mutex mutex_;
  int fds_[2];
  bool outFailed_ = false;
};

// A stream buffer that hands each finished line, prefix in front, to the shared lines. A
// flush leaves an unfinished line waiting for its end; a lone bell (the --beep signal) goes
// out at the flush as it is, since it is no text. What is left unfinished at the end goes out
// as a line of its own. One thread writes to it at a time (the writer's operator serialises
// its texts); the shared lines take any number of them.
class PrefixedLineBuf : public std::streambuf {
 public:
  PrefixedLineBuf(SharedLines& lines, SharedLines::Stream stream, std::string prefix);
  ~PrefixedLineBuf() override;
  PrefixedLineBuf(const PrefixedLineBuf&) = delete;
  PrefixedLineBuf& operator=(const PrefixedLineBuf&) = delete;

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Take(std::string_view text);
  void EmitLine(std::string_view line);

  SharedLines& lines_;
  SharedLines::Stream stream_;
  std::string prefix_;
  std::string pending_;
};

// One writer's standard output and standard error. prefixOut false leaves standard output
// lines as they are (the --json objects carry their port and stay one valid object a line).
class PrefixedOutput {
 public:
  PrefixedOutput(SharedLines& lines, const std::string& port, bool prefixOut = true);
  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

 private:
  PrefixedLineBuf outBuf_;
  PrefixedLineBuf errBuf_;
  std::ostream out_;
  std::ostream err_;
};

// "[PORT] ", the text in front of each line of a writer.
std::string LinePrefix(const std::string& port);

}  // namespace kvl::cli
