// kvlwriter-cli: the writer's control program without a window. One invocation runs one or
// more commands in order, on one station, as the window runs them one click after another;
// the first that fails stops the rest. Global options may stand before or after commands.
#include <CLI/CLI.hpp>

#include <string_view>

#include "cli/command.h"
#include "cli/command_chain.h"
#include "cli/command_line.h"
#include "cli/interrupt.h"
#include "cli/password_source.h"
#include "cli/several_writers.h"
#include "kvl_version.h"

namespace kvl::cli {
namespace {

constexpr const char* kFooter =
    "可在一次调用中依次执行多个命令, 如同在窗口中依次点击; 第一个失败的命令之后的命令不再执行。\n"
    "全局选项可写在命令之前或之后。例如:\n"
    "  kvlwriter-cli --port COM1 --password '' download prog.hex program --count 3 verify\n"
    "多个 --port: 每台编程器一个线程, 同时执行同样的命令, 每行输出前标出端口。\n"
    "退出码: 0 成功, 1 操作失败, 2 用法或文件错误。\n";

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

  std::vector<std::string> ports;
  app.add_option("--port", ports,
                 "COM1..COM4 (按窗口的映射)、设备路径, 或 auto (第一个有编程器应答的串口); "
                 "可重复, 多台编程器同时执行同样的命令")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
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

  if (ports.size() > 1) return RunSeveralWriters(settings, ports, invocations, interrupts);
  if (!ports.empty()) settings.port = ports.front();

  CliSession session(std::move(settings));
  // The first Ctrl-C stops the running operation as the status line's double-click does.
  interrupts.OnInterrupt([&session] { session.station().AbortRequested = true; });
  const int exitCode = RunChain(session, invocations);
  interrupts.OnInterrupt(nullptr);
  return ResultsWritten(exitCode);
}

}  // namespace
}  // namespace kvl::cli

int main(int argc, char** argv) { return kvl::cli::Main(argc, argv); }
