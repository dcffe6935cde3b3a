// kvlwriter-cli: the writer's control program without a window. One invocation runs one or
// more commands in order, on one station, as the window runs them one click after another;
// the first that fails stops the rest. Global options may stand before or after commands.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string_view>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/interrupt.h"
#include "cli/password_source.h"
#include "kvl_version.h"

namespace kvl::cli {
namespace {

constexpr const char* kFooter =
    "可在一次调用中依次执行多个命令, 如同在窗口中依次点击; 第一个失败的命令之后的命令不再执行。\n"
    "全局选项可写在命令之前或之后。例如:\n"
    "  kvlwriter-cli --port COM1 --password '' download prog.hex program --count 3 verify\n"
    "退出码: 0 成功, 1 操作失败, 2 用法或文件错误。\n";

// One command as the user named it, with its own arguments.
struct Invocation {
  const CliCommand* command;
  CommandArguments args;
};

std::string MessagesJson(const std::vector<ShownMessage>& messages) {
  std::string list = "[";
  for (std::size_t i = 0; i < messages.size(); ++i) {
    JsonObject m;
    m.Add("caption", messages[i].caption).Add("text", messages[i].text);
    list += (i ? "," : "") + m.Str();
  }
  return list + "]";
}

// One result object: the command, its outcome, what it showed since mark, and its members.
void PrintJson(const std::string& command, int exitCode, CliSession* session, std::size_t mark,
               const std::string& error) {
  JsonObject o;
  o.Add("command", command);
  o.Add("exitCode", static_cast<long long>(exitCode));
  o.Add("ok", exitCode == kExitOk);
  if (session != nullptr) {
    o.Add("port", session->Port());
    o.Add("writerFound", session->Linked() && session->station().WriterFound);
    o.Add("linkFailed", static_cast<bool>(session->station().LinkFailed));
    o.Add("statuses", session->op().StatusesSince(mark));
    o.AddRaw("messages", MessagesJson(session->op().MessagesSince(mark)));
  }
  std::string result = o.Str();
  if (session != nullptr) {
    const std::string extra = session->Result().Str();
    if (extra.size() > 2) result = result.substr(0, result.size() - 1) + "," + extra.substr(1);
  }
  if (!error.empty()) {
    result = result.substr(0, result.size() - 1) + ",\"error\":" + JsonString(error) + "}";
  }
  std::cout << result << std::endl;
}

// Results nobody received (a full disk, a closed pipe) make the run a failure.
int ResultsWritten(int exitCode) {
  std::cout.flush();
  if (std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return exitCode;
  std::cerr << "kvlwriter-cli: 无法写出结果 (标准输出写入失败)" << std::endl;
  return exitCode == kExitOk ? kExitUsage : exitCode;
}

int UsageFailure(bool json, const std::string& text) {
  if (json) {
    PrintJson("", kExitUsage, nullptr, 0, text);
  } else {
    std::cerr << "kvlwriter-cli: " << text << "\n使用 --help 查看用法" << std::endl;
  }
  return ResultsWritten(kExitUsage);
}

int Main(int argc, char** argv) {
  // Before any other thread starts, so that Ctrl-C reaches only the watch.
  InterruptWatch interrupts;
  CLI::App app{"KVL-V2.0A 编程器命令行控制程序"};
  UseChineseHelp(app);
  app.require_subcommand(1, 0);
  app.footer(kFooter);
  app.option_defaults()->group("全局选项");
  app.set_version_flag("--version", std::string("kvlwriter-cli ") + KVL_VERSION, "显示版本并退出");
  CliSettings settings;
  std::string chip, vdd, vpp, format, start, end, password, passwordFile;
  std::vector<std::string> automatic;

  app.add_option("--port", settings.port, "COM1..COM4 (按窗口的映射)、设备路径, 或 auto (第一个有编程器应答的串口)");
  app.add_flag("--virtual", settings.virtualWriter, "使用内置虚拟编程器 (COM1, 伪终端)");
  auto* chipOpt = app.add_option("--chip", chip, "芯片类型")->check(CLI::IsMember({"otp", "mtp"}));
  auto* vddOpt = app.add_option("--vdd", vdd, "芯片Vdd")->check(CLI::IsMember({"5.0", "3.3"}));
  auto* vppOpt = app.add_option("--vpp", vpp, "编程电压Vpp")->check(CLI::IsMember({"12", "vcc"}));
  auto* formatOpt =
      app.add_option("--format", format, "数据格式")->check(CLI::IsMember({"sam", "calm"}));
  auto* startOpt = app.add_option("--start", start, "起始地址, 十六进制");
  auto* endOpt = app.add_option("--end", end, "终止地址, 十六进制");
  auto* autoOpt = app.add_option("--auto", automatic, "自动编程步骤, 以逗号分隔")
                      ->delimiter(',')
                      ->check(CLI::IsMember(AutoStepNames()));
  app.add_flag("--debug-mode", settings.panel.debugMode, "选中 调试模式");
  auto* passwordOpt = app.add_option(
      "--password", password,
      "操作密码 (新编程器的密码为空: --password ''); 进程列表中他人可见, 可改用 --password-file "
      "或环境变量 KVLWRITER_PASSWORD");
  auto* passwordFileOpt = app.add_option("--password-file", passwordFile,
                                         "从该文件的第一行读取操作密码 (- 为标准输入)");
  app.add_flag("--yes", settings.answers.yes, "对所有确认回答 是, 芯片之间直接继续");
  app.add_flag("--json", settings.json, "每个命令输出一个 JSON 结果对象");
  app.add_flag("-q,--quiet", settings.output.quiet, "只输出最终结果, 不显示进度");
  app.add_flag("-v,--verbose", settings.output.verbose, "显示全部状态文字");
  app.add_flag("--beep", settings.output.beep, "编程器鸣响时响终端铃");
  app.add_option("--trace", settings.trace, "把经过端口的每个字节 (解码后) 记录到 FILE (- 为标准错误)")
      ->type_name("FILE");

  std::vector<Invocation> invocations;
  std::vector<std::unique_ptr<CommandArguments>> bound;
  for (const CliCommand& command : Commands()) {
    CLI::App* sub = app.add_subcommand(command.name, command.help);
    sub->group("命令");
    sub->option_defaults()->group("选项");
    sub->footer("");
    UseChineseHelp(*sub);
    sub->fallthrough();
    auto& args = *bound.emplace_back(std::make_unique<CommandArguments>());
    if (command.declare) command.declare(*sub, args);
    // Each appearance of the command is taken as soon as it is parsed, so that a command
    // may come more than once and the order is kept.
    sub->immediate_callback();
    sub->callback([&invocations, &command, &args] {
      invocations.push_back({&command, args});
      args.value.clear();
      args.values.clear();
      args.flag = false;
      for (auto& [name, value] : args.options) value.reset();
    });
  }

  const std::vector<std::string> words = SplitEmptyValues(argc, argv);
  bool json = false;
  for (const std::string& word : words) json = json || word == "--json";
  try {
    std::vector<const char*> reparsed{argv[0]};
    for (const std::string& word : words) reparsed.push_back(word.c_str());
    app.parse(static_cast<int>(reparsed.size()), reparsed.data());
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return ResultsWritten(app.exit(e));  // --help
    // A word that is no command leaves the parser wanting one: name the word instead.
    const auto left = app.remaining();
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && !left.empty()) {
      return UsageFailure(json, "无法识别的命令: " + left.front());
    }
    return UsageFailure(json, ParseErrorText(e));
  }

  PanelOptions& panel = settings.panel;
  if (*chipOpt) panel.chip = chip;
  if (*vddOpt) panel.vdd = vdd;
  if (*vppOpt) panel.vpp = vpp;
  if (*formatOpt) panel.format = format;
  if (*startOpt) panel.start = start;
  if (*endOpt) panel.end = end;
  if (*autoOpt) panel.automatic = automatic;
  if (*passwordOpt) {
    settings.answers.password = password;
  } else if (*passwordFileOpt) {
    std::string why;
    settings.answers.password = ReadPasswordFile(passwordFile, &why);
    if (!settings.answers.password) return UsageFailure(json, why);
  } else {
    settings.answers.password = PasswordFromEnvironment();
  }
  if (const std::string why = CheckPanelOptions(panel); !why.empty()) {
    return UsageFailure(json, why);
  }

  CliSession session(std::move(settings));
  // The first Ctrl-C stops the running operation as the status line's double-click does.
  interrupts.OnInterrupt([&session] { session.station().AbortRequested = true; });
  int exitCode = kExitOk;
  for (const Invocation& invocation : invocations) {
    session.StartCommand();
    const std::size_t mark = session.op().Mark();
    exitCode = invocation.command->run(session, invocation.args);
    if (json) PrintJson(invocation.command->name, exitCode, &session, mark, session.Error());
    if (exitCode != kExitOk) break;
  }
  interrupts.OnInterrupt(nullptr);
  return ResultsWritten(exitCode);
}

}  // namespace
}  // namespace kvl::cli

int main(int argc, char** argv) { return kvl::cli::Main(argc, argv); }
