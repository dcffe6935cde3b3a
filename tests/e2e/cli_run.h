#pragma once
// kvlwriter-cli run as a user runs it, for end-to-end tests: a shell command in a folder of
// its own (also the home directory and the settings folder), standard output and standard
// error collected apart; `timeout` ends a hung run.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kvl::test {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the command line in dir with arguments (shell words) and input (a redirection of
// standard input). Standard error goes to errTarget when given (a terminal, say), else it is
// collected.
inline CliRun RunCliIn(const std::filesystem::path& dir, const std::string& arguments,
                       const std::string& input = "</dev/null", const std::string& errTarget = "") {
  const std::filesystem::path errFile = dir / ".stderr";
  const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                              "' KVLWRITER_CONFIG_DIR='" + dir.string() +
                              "' timeout 60 '" KVLWRITER_CLI "' " + arguments + " " + input +
                              " 2>'" + (errTarget.empty() ? errFile.string() : errTarget) + "'";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk{};
  std::size_t n = 0;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.out.append(chunk.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (errTarget.empty()) {
    run.err = ReadWholeFile(errFile);
    std::filesystem::remove(errFile);
  }
  return run;
}

// A folder of its own for each test, removed afterwards.
class CliFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kvl-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  CliRun Run(const std::string& arguments, const std::string& input = "</dev/null") {
    return RunCliIn(dir, arguments, input);
  }

  std::filesystem::path dir;
};

}  // namespace kvl::test

#define EXPECT_CONTAINS(text_, shown_) \
  EXPECT_NE((text_).find(shown_), std::string::npos) << "expected: " << (shown_) << "\n" << (text_)
#define EXPECT_LACKS(text_, shown_) \
  EXPECT_EQ((text_).find(shown_), std::string::npos) << "unexpected: " << (shown_) << "\n" << (text_)
