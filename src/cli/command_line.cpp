/*
 * Turns the raw arguments into the list CLI11 should parse, and turns CLI11's English errors and
 * help into the program's Chinese. SplitEmptyValues runs before parsing, ParseErrorText after a
 * failed parse, and UseChineseHelp once on the app; none of them keeps state.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <type_traits>

namespace kvl::cli {
namespace {

// The part of message after its last ": ", or all of it.
std::string Detail(const std::string& message) {
  // rfind takes the last separator, so "a: b: c" gives "c"; with no ": " the message is returned
  // whole.
  const auto at = message.rfind(": ");
  return at == std::string::npos ? message : message.substr(at + 2);
}

bool HasNonAscii(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<std::string> SplitEmptyValues(int argc, const char* const* argv) {
  std::vector<std::string> args;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The "--" itself is kept, and every argument after it passes unchanged, so a value like
    // "--x=" there is not split.
    if (arg == "--") optionsEnded = true;
    // Only an argument that starts with "--" and whose one '=' is its last character is split:
    // "--password=" becomes "--password" and "", while "--a=b=" and "--=" stay whole.
    if (!optionsEnded && arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=' &&
        arg.find('=') == arg.size() - 1) {
      args.push_back(arg.substr(0, arg.size() - 1));
      args.emplace_back();
    } else {
      args.push_back(arg);
    }
  }
  return args;
}

std::string ParseErrorText(const CLI::ParseError& error) {
  // The class tells the kind: get_name() may hold the subcommand's name instead.
  const auto is = [&error](auto* kind) {
    // The pointer argument only carries the type to test; the match is made on the error's dynamic
    // class, so a subclass also counts.
    return dynamic_cast<const std::remove_pointer_t<decltype(kind)>*>(&error) != nullptr;
  };
  const std::string message = error.what();
  if (is(static_cast<CLI::RequiredError*>(nullptr))) {
    if (message.rfind("A subcommand", 0) == 0) return "缺少命令 (命令列表见 --help)";
    if (EndsWith(message, " is required")) {
      // Twelve characters is the length of " is required", so "--rom is required" becomes "缺少必需的参数
      // --rom".
      return "缺少必需的参数 " + message.substr(0, message.size() - 12);
    }
    return "缺少必需的参数: " + message;
  }
  if (is(static_cast<CLI::ExtrasError*>(nullptr))) return "无法识别的参数: " + Detail(message);
  if (is(static_cast<CLI::ValidationError*>(nullptr))) {
    // Our own checks speak Chinese already; CLI11's keep the option and the value.
    const auto colon = message.find(": ");
    // Without ": " the whole message serves as both option and detail.
    const std::string option = message.substr(0, colon);
    const std::string detail = colon == std::string::npos ? message : message.substr(colon + 2);
    if (HasNonAscii(message)) return detail;
    if (const auto at = detail.find(" not in {"); at != std::string::npos) {
      // at + 9 skips " not in {", and the choices end at the last '}', so "x not in {a,b}" gives
      // the value "x" and the choices "a,b".
      const std::string choices = detail.substr(at + 9, detail.rfind('}') - at - 9);
      return option + " 的值 " + detail.substr(0, at) + " 无效, 可选: " + choices;
    }
    if (const auto at = detail.find(" not in range "); at != std::string::npos) {
      std::string range = detail.substr(at + 14);
      // Only the first " to " is replaced, so "1 to 99" becomes "1 至 99".
      if (const auto to = range.find(" to "); to != std::string::npos) range.replace(to, 4, " 至 ");
      return option + " 的值须在 " + range + " 之间";
    }
    return "参数值无效: " + message;
  }
  if (is(static_cast<CLI::ConversionError*>(nullptr))) return "参数值无法识别: " + message;
  if (is(static_cast<CLI::ArgumentMismatch*>(nullptr))) {
    const auto colon = message.find(':');
    return "参数缺少值或值过多: " + (colon == std::string::npos ? message : message.substr(0, colon));
  }
  return "命令行错误: " + message;
}

void UseChineseHelp(CLI::App& app) {
  auto formatter = app.get_formatter();
  for (const auto& [key, label] :
       {std::pair{"Usage", "用法"}, std::pair{"OPTIONS", "选项"}, std::pair{"SUBCOMMAND", "命令"},
        std::pair{"SUBCOMMANDS", "命令 ..."}, std::pair{"REQUIRED", "(必需)"},
        std::pair{"Positionals", "参数"}, std::pair{"Env", "环境变量"}}) {
    formatter->label(key, label);
  }
  app.set_help_flag("-h,--help", "显示帮助并退出")->group("选项");
}

}  // namespace kvl::cli
