/*
 * Lets several threads write to the same two file descriptors without mixing their lines.
 * SharedLines serialises each write under one mutex, and each PrefixedLineBuf gathers characters
 * into lines and hands every complete line to SharedLines with the port prefix in front.
 * PrefixedOutput pairs an out and an err buffer for one port; the out prefix may be empty.
 */
#include "cli/prefixed_output.h"

#include <cerrno>

namespace kvl::cli {

SharedLines::SharedLines(int outFd, int errFd) : fds_{outFd, errFd} {}

void SharedLines::Write(Stream stream, std::string_view text) {
  std::lock_guard lock(mutex_);
  const int fd = fds_[stream == Stream::kOut ? 0 : 1];
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A write interrupted by a signal is retried, and partial writes loop until all the text is
    // out.
    if (n < 0 && errno == EINTR) continue;
    // On an error or a zero-length write the rest of the text is dropped; only failures on the out
    // stream are remembered for OutFailed.
    if (n <= 0) {
      if (stream == Stream::kOut) outFailed_ = true;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool SharedLines::OutFailed() const {
  std::lock_guard lock(mutex_);
  return outFailed_;
}

PrefixedLineBuf::PrefixedLineBuf(SharedLines& lines, SharedLines::Stream stream,
                                 std::string prefix)
    : lines_(lines), stream_(stream), prefix_(std::move(prefix)) {}

// A last line that never got its newline is still emitted on destruction, with prefix and newline
// added.
PrefixedLineBuf::~PrefixedLineBuf() {
  if (!pending_.empty()) EmitLine(pending_);
}

PrefixedLineBuf::int_type PrefixedLineBuf::overflow(int_type ch) {
  // EOF is no character: not_eof reports success without writing anything.
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  Take(std::string_view(&c, 1));
  return ch;
}

std::streamsize PrefixedLineBuf::xsputn(const char* text, std::streamsize count) {
  Take(std::string_view(text, static_cast<std::size_t>(count)));
  return count;
}

int PrefixedLineBuf::sync() {
  // Pending text made only of bell characters goes out at once, without prefix or newline, so the
  // bell sounds before any line end; any other partial line stays pending.
  if (!pending_.empty() && pending_.find_first_not_of('\a') == std::string::npos) {
    lines_.Write(stream_, pending_);
    pending_.clear();
  }
  return 0;
}

void PrefixedLineBuf::Take(std::string_view text) {
  // For example, "a\nbc\nd" emits "a" and "bc" as prefixed lines and leaves "d" pending for the
  // next call.
  for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    pending_.append(text.substr(0, end));
    EmitLine(pending_);
    pending_.clear();
    text.remove_prefix(end + 1);
  }
  pending_.append(text);
}

void PrefixedLineBuf::EmitLine(std::string_view line) {
  std::string whole;
  whole.reserve(prefix_.size() + line.size() + 1);
  whole.append(prefix_).append(line).push_back('\n');
  lines_.Write(stream_, whole);
}

PrefixedOutput::PrefixedOutput(SharedLines& lines, const std::string& port, bool prefixOut)
    : outBuf_(lines, SharedLines::Stream::kOut, prefixOut ? LinePrefix(port) : std::string()),
      errBuf_(lines, SharedLines::Stream::kErr, LinePrefix(port)),
      out_(&outBuf_),
      err_(&errBuf_) {}

std::string LinePrefix(const std::string& port) { return "[" + port + "] "; }

}  // namespace kvl::cli
