// Typed text in the writer's code page (GBK), cut before the character that would not fit.
#include <gtest/gtest.h>

#include "platform/writer_text.h"

namespace kvl::test {
namespace {

TEST(WriterTextTest, TypedTextInGbkCutBeforeACharacterThatWouldNotFit) {
  struct Case {
    const char* typed;
    std::string kept;   // the characters kept, as typed
    std::string bytes;  // what the writer receives
    bool cut;
  } cases[] = {
      {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH", false},
      {"123456789", "12345678", "12345678", true},
      {"", "", "", false},
      {"密码", "密码", "\xC3\xDC\xC2\xEB", false},
      {"密码密码", "密码密码", "\xC3\xDC\xC2\xEB\xC3\xDC\xC2\xEB", false},
      {"1密码密码", "1密码密", "1\xC3\xDC\xC2\xEB\xC3\xDC", true},
      {"ab€", "ab€", "ab\x80", false},                // GBK's one-byte euro sign
      {"x😀", "x😀", "x?", false},                     // no GBK form: '?', as Windows writes it
      {"\xFF\xFE", "\xFF\xFE", "\xFF\xFE", false},    // not UTF-8: the bytes as they stand
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const WriterText text = ToWriterText(c.typed, 8);
    EXPECT_EQ(text.typed, c.kept);
    EXPECT_EQ(text.bytes, c.bytes);
    EXPECT_EQ(text.cut, c.cut);
  }
  EXPECT_EQ(CharacterCount("1密码"), 3u);
}

}  // namespace
}  // namespace kvl::test
