/*
 * Tests three helpers of the command line tool. SplitEmptyValues turns an option with an empty
 * value after "=" into two words, ParseErrorText turns the errors of a small CLI11 app into the
 * program's own texts, and JsonString quotes a byte string as JSON, putting a replacement
 * character for each byte that is not valid UTF-8.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "cli/json.h"

namespace kvl::cli {
namespace {

// argv[0] never appears in the words. Only "--name=" with nothing after the one "=" is split; a
// value, a separate empty word, a second "=", a word without dashes and anything after "--" stay
// as given.
TEST(SplitEmptyValuesTest, AnEmptyValueAfterTheEqualsSignStaysEmpty) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> words;
  };
  for (const Case& c : {
           Case{{"p", "--password=", "detect"}, {"--password", "", "detect"}},
           Case{{"p", "--password=abc", "detect"}, {"--password=abc", "detect"}},
           Case{{"p", "--password", "", "detect"}, {"--password", "", "detect"}},
           Case{{"p", "--a=b=", "x="}, {"--a=b=", "x="}},  // only a lone "=" at the end
           Case{{"p", "--", "--name="}, {"--", "--name="}},
       }) {
    EXPECT_EQ(SplitEmptyValues(static_cast<int>(c.argv.size()), c.argv.data()), c.words);
  }
}

// The parser's own errors, as the program reports them.
TEST(ParseErrorTextTest, SpeaksChineseAndKeepsTheUsersWords) {
  struct Case {
    std::vector<const char*> argv;
    const char* text;
  };
  for (const Case& c : {
           Case{{"p"}, "缺少命令 (命令列表见 --help)"},
           Case{{"p", "run", "--bogus"}, "无法识别的参数: --bogus"},
           Case{{"p", "run", "--chip", "xyz"}, "--chip 的值 xyz 无效, 可选: otp,mtp"},
           Case{{"p", "run", "--count", "0"}, "--count 的值须在 1 至 9 之间"},
           Case{{"p", "run", "--chip"}, "参数缺少值或值过多: --chip"},
           Case{{"p", "file"}, "缺少必需的参数 FILE"},
       }) {
    // A fresh app per case keeps earlier parses from leaving values behind; requiring one
    // subcommand is what makes a bare "p" an error.
    CLI::App app;
    app.require_subcommand(1);
    std::string chip, file;
    int count = 1;
    CLI::App* run = app.add_subcommand("run");
    run->add_option("--chip", chip)->check(CLI::IsMember({"otp", "mtp"}));
    run->add_option("--count", count)->check(CLI::Range(1, 9));
    app.add_subcommand("file")->add_option("FILE", file)->required();
    try {
      app.parse(static_cast<int>(c.argv.size()), c.argv.data());
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const CLI::ParseError& e) {
      EXPECT_EQ(ParseErrorText(e), c.text) << e.what();
    }
  }
}

// Quote, backslash, newline and control bytes are escaped, and valid UTF-8, four-byte forms
// included, is copied as is. Each byte of an invalid sequence becomes its own replacement: the
// overlong pair gives two, the encoded surrogate three, the four-byte non-UTF-8 name four.
TEST(JsonStringTest, StaysValidForBytesThatAreNotUtf8) {
  struct Case {
    std::string text;
    std::string json;
  };
  for (const Case& c : {
           Case{"下载.hex", "\"下载.hex\""},
           Case{"a\"b\\c\n\x01", "\"a\\\"b\\\\c\\n\\u0001\""},
           Case{"\xff.hex", "\"\\ufffd.hex\""},                  // not UTF-8 at all
           Case{"\xc3", "\"\\ufffd\""},                          // cut off
           Case{"\xc0\xaf", "\"\\ufffd\\ufffd\""},               // overlong
           Case{"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},    // a surrogate
           Case{"\xd6\xd0\xce\xc4.hex", "\"\\ufffd\\ufffd\\ufffd\\ufffd.hex\""},  // GBK 中文
           Case{"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},     // four bytes, fine
       }) {
    EXPECT_EQ(JsonString(c.text), c.json);
  }
}

}  // namespace
}  // namespace kvl::cli
