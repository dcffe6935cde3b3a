// The operation password: the check (29), the change (28), and a refused check stopping the
// operation that asked for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "code/code_texts.h"
#include "config/code_operations.h"
#include "config/config_texts.h"
#include "config/password.h"
#include "link/context.h"
#include "support/scripted_station.h"

namespace kvl::test {
namespace {

// Answers the check and change codes with the link-up OK followed by checkReply or changeReply,
// which tests set per case; other codes get a plain OK.
class PasswordTest : public ::testing::Test, public ScriptedStation {
 protected:
  PasswordTest() {
    peer.answer = [this](const WireBlock& block) {
      const int code = block[CommandBlock::kOperationAt];
      if (code == kCheckPasswordCode) return ToBytes("OK" + checkReply);
      if (code == kChangePasswordCode) return ToBytes("OK" + changeReply);
      return ToBytes("OK");
    };
  }
  std::vector<WireBlock> BlocksWithCode(int code) const {
    std::vector<WireBlock> found;
    for (const auto& b : peer.blocks)
      if (b[CommandBlock::kOperationAt] == code) found.push_back(b);
    return found;
  }
  // The eight secret bytes of a sent block.
  static std::array<std::uint8_t, 8> Secret(const WireBlock& block) {
    std::array<std::uint8_t, 8> secret{};
    std::copy_n(block.begin() + CommandBlock::kSecretAt, 8, secret.begin());
    return secret;
  }
  // Zero-pads text to eight bytes; callers pass at most eight bytes.
  static std::array<std::uint8_t, 8> Padded(const std::string& text) {
    std::array<std::uint8_t, 8> bytes{};
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
  }

  std::string checkReply = "OK";
  std::string changeReply = "OK";
};

// Typed text is cut to eight bytes and zeros fill the rest. The buffer is cleared between checks,
// so "xy" after "ABCDEFGH" leaves no trailing letters. In the last case the text needs 1 + 4 × 2 =
// 9 bytes, so the fourth two-byte character is dropped and 7 bytes are sent.
TEST_F(PasswordTest, CheckSendsTheTypedPasswordZeroPadded) {
  struct Case {
    std::string typed;
    std::string sent;
  } cases[] = {
      {"ABCDEFGH", "ABCDEFGH"},
      {"xy", "xy"},  // after a longer one: only zero bytes follow
      {"", ""},
      {"123456789", "12345678"},
      // Typed text goes out in GBK, as the original program sent it; a character that
      // would not fit the 8 bytes is left off whole.
      {"密码", "\xC3\xDC\xC2\xEB"},
      {"a密码密码", "a\xC3\xDC\xC2\xEB\xC3\xDC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    op.passwordAnswers.push_back(c.typed);
    EXPECT_TRUE(CheckPassword(ctx));
    ASSERT_FALSE(peer.blocks.empty());
    EXPECT_EQ(peer.blocks.back()[CommandBlock::kOperationAt], kCheckPasswordCode);
    EXPECT_EQ(Secret(peer.blocks.back()), Padded(c.sent));
    // The station's PasswordBuffer holds the same padded bytes that were sent.
    EXPECT_EQ(station.PasswordBuffer, Padded(c.sent));
  }
  // An accepted check shows no status.
  EXPECT_TRUE(op.statuses.empty());
}

TEST_F(PasswordTest, CancelledOrRefusedCheckFails) {
  EXPECT_FALSE(CheckPassword(ctx));  // dialog cancelled: silent, nothing sent
  EXPECT_TRUE(peer.blocks.empty());
  EXPECT_TRUE(op.statuses.empty());

  // A refused check marks the link failed and shows the refused status.
  checkReply = "NO";
  op.passwordAnswers.push_back("wrong");
  EXPECT_FALSE(CheckPassword(ctx));
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::kPasswordRefused);
}

// Each of these operations checks the password first; a refusal ends it before any file dialog
// opens or any code 3 block goes out.
TEST_F(PasswordTest, RefusedPasswordStopsTheAskingOperation) {
  checkReply = "NO";
  struct Case {
    const char* name;
    void (*operation)(Context&);
  } cases[] = {
      {"save as HEX", [](Context& c) { SaveMemoryAsHex(c); }},
      {"locked file", [](Context& c) { LockedFileOperation(c); }},
      {"memory view", [](Context& c) { CodeView(c, 54); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer.blocks.clear();
    op.passwordAnswers.push_back("wrong");
    c.operation(ctx);
    EXPECT_EQ(op.LastStatus(), text::kPasswordRefused);
    EXPECT_TRUE(station.LinkFailed);
    EXPECT_TRUE(op.saveFilters.empty());
    EXPECT_TRUE(op.openFilters.empty());
    EXPECT_TRUE(BlocksWithCode(3).empty());
  }
}

// Every reply still follows a sent change block carrying the new password, padded. Only OK clears
// CodeDownloaded and MemoryRewritten and shows the warning box, while ET and NO fail with their
// own statuses.
TEST_F(PasswordTest, ChangeAnswers) {
  struct Case {
    std::string reply;
    bool failed;
    const char* status;
    bool flagsCleared;
  } cases[] = {
      {"OK", false, text::kPasswordChanged, true},
      {"ET", true, text::kPasswordTimedOut, false},
      {"NO", true, text::kPasswordChangeFailed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    changeReply = c.reply;
    // Set before each case so the clearing is visible.
    station.CodeDownloaded = true;
    station.MemoryRewritten = true;
    op.boxes.clear();
    op.passwordAnswers.push_back("old");
    op.newPasswordAnswers.push_back("newpass");
    ChangePassword(ctx);
    const auto changes = BlocksWithCode(kChangePasswordCode);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(Secret(changes.back()), Padded("newpass"));
    EXPECT_EQ(station.LinkFailed.load(), c.failed);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(!station.CodeDownloaded && !station.MemoryRewritten, c.flagsCleared);
    EXPECT_EQ(op.boxes.size(), c.flagsCleared ? 1u : 0u);
    if (!op.boxes.empty()) {
      EXPECT_EQ(op.boxes[0].text, text::kPasswordChangedNotice);
      EXPECT_EQ(op.boxes[0].caption, "警告:");
      EXPECT_EQ(op.boxes[0].icon, Icon::kWarning);
    }
  }
}

TEST_F(PasswordTest, ChangeStopsWhenADialogIsCancelledOrTheCheckFails) {
  op.passwordAnswers.push_back("old");  // new password dialog cancelled
  ChangePassword(ctx);
  checkReply = "NO";
  op.passwordAnswers.push_back("wrong");
  op.newPasswordAnswers.push_back("never");
  // The check is refused, so the new password dialog is never shown and its queued answer stays.
  ChangePassword(ctx);
  // Neither call sends a change block.
  EXPECT_TRUE(BlocksWithCode(kChangePasswordCode).empty());
  EXPECT_EQ(op.newPasswordAnswers.size(), 1u);  // not asked after the refusal
}

}  // namespace
}  // namespace kvl::test
