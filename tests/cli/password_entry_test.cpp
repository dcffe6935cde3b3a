// The command line's password answers: cut as the window's dialog cuts them and sent in the
// writer's code page, so a password gives the same bytes whichever front end took it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cli/cli_operator.h"
#include "cli/password_source.h"
#include "config/password.h"

namespace kvl::cli {
namespace {

using Secret = std::array<std::uint8_t, 8>;

Secret Padded(const std::string& bytes) {
  Secret secret{};
  std::copy(bytes.begin(), bytes.end(), secret.begin());
  return secret;
}

TEST(PasswordEntryTest, GivenPasswordsAreCutAsTheDialogCutsThemAndSentInGbk) {
  struct Case {
    std::string given;
    std::string kept;  // what the operator's answer holds, as typed
    std::string sent;
  } cases[] = {
      {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH"},
      {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH"},
      {"密码", "密码", "\xC3\xDC\xC2\xEB"},
      {"a密码密码", "a密码密", "a\xC3\xDC\xC2\xEB\xC3\xDC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    CliOperator::Answers answers;
    answers.password = c.given;
    answers.newPassword = c.given;
    VirtualClock clock;
    OutputOptions output;
    output.json = true;  // collect only
    CliOperator op(answers, output, clock);
    EXPECT_EQ(op.AskPassword(), c.kept);
    EXPECT_EQ(op.AskNewPassword(), c.kept);
    EXPECT_EQ(PasswordBytes(*op.AskPassword()), Padded(c.sent));
  }
}

TEST(PasswordEntryTest, APasswordFileGivesItsFirstLineOrSaysWhyNot) {
  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "/kvl-password.txt";
  struct Case {
    std::string content;
    std::optional<std::string> password;
  } cases[] = {
      {"secret\n", "secret"},
      {"secret\r\nsecond line\n", "secret"},
      {"no line end", "no line end"},
      {"", ""},
      {std::string(5000, 'x'), std::nullopt},  // no password file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 20));
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.content.data(), 1, c.content.size(), f);
    std::fclose(f);
    std::string error;
    EXPECT_EQ(ReadPasswordFile(file, &error), c.password);
    EXPECT_EQ(error.empty(), c.password.has_value()) << error;
  }
  std::string error;
  EXPECT_EQ(ReadPasswordFile(dir, &error), std::nullopt) << "a folder";
  EXPECT_NE(error.find(dir), std::string::npos);
}

}  // namespace
}  // namespace kvl::cli
