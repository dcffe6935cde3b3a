/*
 * Tests PrefixedOutput, which writes each complete line to a shared descriptor with a "[port] "
 * prefix and holds partial writes until a newline arrives. A SharedLines is built on the out and
 * err descriptors and shared by several writers, which are checked for lines that never interleave
 * across threads. The outputs are read only after the inner scope has destroyed the writer and
 * lines, so anything still held back has been emitted by then. A temporary file stands in for the
 * terminal so the exact bytes can be read back.
 */
#include "cli/prefixed_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kvl::cli {
namespace {

// A file standing in for the terminal; read back whole.
class CapturedFile {
 public:
  CapturedFile() : file_(std::tmpfile()) {}
  ~CapturedFile() { std::fclose(file_); }
  int Fd() const { return fileno(file_); }
  std::string Text() const {
    std::string text;
    char chunk[4096];
    for (off_t at = 0;;) {
      // pread reads at an explicit offset and does not move the stream's file position, so Text
      // works while the FILE is still open.
      const ssize_t n = ::pread(Fd(), chunk, sizeof chunk, at);
      if (n <= 0) return text;
      text.append(chunk, static_cast<std::size_t>(n));
      at += n;
    }
  }

 private:
  std::FILE* file_;
};

// A marker, not output: the loop below turns it into std::flush instead of writing it.
constexpr const char* kFlush = "<flush>";

TEST(PrefixedOutputTest, EachLineGoesOutWholeWithItsPortInFront) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;  // kFlush flushes the stream
    // False only for the result-object case; lines on out then pass through with no prefix, while
    // err is still prefixed.
    bool prefixOut;
    const char* out;
  };
  for (const Case& c : {
           Case{"a line", {"abc\n"}, true, "[p] abc\n"},
           Case{"a line in pieces", {"a", "b", "c\n"}, true, "[p] abc\n"},
           Case{"two lines in one write", {"a\nb\n"}, true, "[p] a\n[p] b\n"},
           Case{"an empty line", {"\n"}, true, "[p] \n"},
           Case{"a flush leaves the line open", {"ab", kFlush, "c\n"}, true, "[p] abc\n"},
           Case{"an unfinished line ends as a line", {"ab"}, true, "[p] ab\n"},
           Case{"a lone bell goes out as it is", {"\a", kFlush, "x\n"}, true, "\a[p] x\n"},
           Case{"result objects keep their lines", {"{\"a\":1}\n"}, false, "{\"a\":1}\n"},
       }) {
    CapturedFile out;
    CapturedFile err;
    {
      SharedLines lines(out.Fd(), err.Fd());
      PrefixedOutput writer(lines, "p", c.prefixOut);
      for (const std::string& w : c.writes) {
        if (w == kFlush) {
          writer.out() << std::flush;
        } else {
          writer.out() << w;
        }
      }
      writer.err() << "note\n";
    }
    EXPECT_EQ(out.Text(), c.out) << c.what;
    EXPECT_EQ(err.Text(), "[p] note\n") << c.what;
  }
}

TEST(PrefixedOutputTest, WritersOnThreadsNeverMixWithinALine) {
  constexpr int kWriters = 4;
  constexpr int kLines = 300;
  CapturedFile out;
  CapturedFile err;
  {
    SharedLines lines(out.Fd(), err.Fd());
    std::vector<std::unique_ptr<PrefixedOutput>> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.push_back(std::make_unique<PrefixedOutput>(lines, "w" + std::to_string(w)));
    }
    std::vector<std::jthread> threads;
    for (int w = 0; w < kWriters; ++w) {
      threads.emplace_back([&writer = *writers[w], w] {
        // Each line in several small writes, with flushes between, as the operator's texts go.
        for (int i = 0; i < kLines; ++i) {
          // The mid-line flush is what tests line atomicity: if a flush released partial text,
          // another thread's line could land between "line i" and " of w".
          writer.out() << "line " << i << std::flush << " of " << w << '\n';
          writer.err() << "progress " << i << std::endl;
        }
      });
    }
  }
  for (const auto& [text, word] : {std::pair{out.Text(), "line"}, std::pair{err.Text(), "progress"}}) {
    std::vector<int> next(kWriters, 0);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      int w = -1;
      int i = -1;
      int of = -1;
      char tail = 0;
      const bool isLine = std::string(word) == "line";
      // The trailing %c matches only when extra characters follow, so a field count above the
      // expected one means a line was mixed or run together.
      const int fields = isLine ? std::sscanf(line.c_str(), "[w%d] line %d of %d%c", &w, &i, &of, &tail)
                                : std::sscanf(line.c_str(), "[w%d] progress %d%c", &w, &i, &tail);
      ASSERT_EQ(fields, isLine ? 3 : 2) << line;
      ASSERT_TRUE(w >= 0 && w < kWriters) << line;
      if (isLine) {
        ASSERT_EQ(of, w) << line;
      }
      // Each writer's lines must arrive in its own order with none missing, even though lines from
      // different writers interleave freely.
      EXPECT_EQ(i, next[w]++) << line;  // each writer's lines in its own order
    }
    for (int w = 0; w < kWriters; ++w) EXPECT_EQ(next[w], kLines) << word << " of writer " << w;
  }
}

}  // namespace
}  // namespace kvl::cli
