#pragma once
// What the command line's parser needs besides CLI11: the arguments as the user meant them,
// and the parser's help and errors in the program's own language.
#include <string>
#include <vector>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace kvl::cli {

// The arguments after the program name, with "--name=" (an option given an empty value,
// such as an empty password) split into "--name" and "", which the parser takes as the
// empty value instead of reaching for the next argument.
std::vector<std::string> SplitEmptyValues(int argc, const char* const* argv);

// The parser's error as the program says it, in Chinese; the user's own words (option names,
// values) are kept.
std::string ParseErrorText(const CLI::ParseError& error);

// Help headings and the help flag in Chinese, for app and its subcommands. (Value types stay
// TEXT and INT: the help's columns are aligned by bytes, not by the width of characters.)
void UseChineseHelp(CLI::App& app);

}  // namespace kvl::cli
