// kvlwriter-cli: the writer's control program without a window.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string_view>

#include "cli/command.h"
#include "sim/virtual_line.h"

namespace kvl::cli {
namespace {

std::string MessagesJson(const std::vector<ShownMessage>& messages) {
  std::string list = "[";
  for (std::size_t i = 0; i < messages.size(); ++i) {
    JsonObject m;
    m.Add("caption", messages[i].caption).Add("text", messages[i].text);
    list += (i ? "," : "") + m.Str();
  }
  return list + "]";
}

void PrintJson(const std::string& command, int exitCode, CliSession* session,
               const std::string& error) {
  JsonObject o;
  o.Add("command", command);
  o.Add("exitCode", static_cast<long long>(exitCode));
  o.Add("ok", exitCode == kExitOk);
  if (session != nullptr) {
    o.Add("port", session->Port());
    o.Add("writerFound", static_cast<bool>(session->station().WriterFound));
    o.Add("linkFailed", static_cast<bool>(session->station().LinkFailed));
    o.Add("statuses", session->op().Statuses());
    o.AddRaw("messages", MessagesJson(session->op().Messages()));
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

int Main(int argc, char** argv) {
  CLI::App app{"KVL-V2.0A 编程器命令行控制程序"};
  app.require_subcommand(1);
  CliSettings settings;
  std::string chip, vdd, vpp, format, start, end, password;
  std::vector<std::string> automatic;

  app.add_option("--port", settings.port,
                 "COM1..COM4 (mapped as in the window) or a device path");
  app.add_flag("--virtual", settings.virtualWriter,
               "use the built-in virtual writer on a pseudo-terminal as COM1");
  auto* chipOpt = app.add_option("--chip", chip, "chip type")->check(CLI::IsMember({"otp", "mtp"}));
  auto* vddOpt = app.add_option("--vdd", vdd, "chip supply voltage")->check(CLI::IsMember({"5.0", "3.3"}));
  auto* vppOpt = app.add_option("--vpp", vpp, "programming voltage")->check(CLI::IsMember({"12", "vcc"}));
  auto* formatOpt = app.add_option("--format", format, "data format")->check(CLI::IsMember({"sam", "calm"}));
  auto* startOpt = app.add_option("--start", start, "start address, hexadecimal");
  auto* endOpt = app.add_option("--end", end, "end address, hexadecimal");
  auto* autoOpt = app.add_option("--auto", automatic, "automatic programming steps")
                      ->delimiter(',')
                      ->check(CLI::IsMember(AutoStepNames()));
  app.add_flag("--debug-mode", settings.panel.debugMode, "check 调试模式");
  auto* passwordOpt = app.add_option("--password", password, "the operation password");
  app.add_flag("--yes", settings.answers.yes, "answer Yes to every confirmation");
  app.add_flag("--json", settings.json, "print one JSON result object");

  std::vector<CommandArguments> arguments(Commands().size());
  std::vector<CLI::App*> subcommands;
  for (std::size_t i = 0; i < Commands().size(); ++i) {
    const CliCommand& command = Commands()[i];
    CLI::App* sub = app.add_subcommand(command.name, command.help);
    if (command.declare) command.declare(*sub, arguments[i]);
    subcommands.push_back(sub);
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    // The flag may not have been stored when parsing stopped early.
    bool json = false;
    for (int i = 1; i < argc; ++i) json = json || std::string_view(argv[i]) == "--json";
    if (json) {
      PrintJson("", kExitUsage, nullptr, e.what());
      return kExitUsage;
    }
    app.exit(e);
    return kExitUsage;
  }

  PanelOptions& panel = settings.panel;
  if (*chipOpt) panel.chip = chip;
  if (*vddOpt) panel.vdd = vdd;
  if (*vppOpt) panel.vpp = vpp;
  if (*formatOpt) panel.format = format;
  if (*startOpt) panel.start = start;
  if (*endOpt) panel.end = end;
  if (*autoOpt) panel.automatic = automatic;
  if (*passwordOpt) settings.answers.password = password;

  std::size_t chosen = 0;
  while (chosen < subcommands.size() && !subcommands[chosen]->parsed()) ++chosen;
  const CliCommand& command = Commands().at(chosen);

  const bool json = settings.json;
  CliSession session(std::move(settings));
  int exitCode = kExitUsage;
  if (const std::string why = CheckPanelOptions(session.settings().panel); !why.empty()) {
    exitCode = session.UsageError(why);
  } else {
    exitCode = command.run(session, arguments[chosen]);
  }
  if (json) PrintJson(command.name, exitCode, &session, session.Error());
  return exitCode;
}

}  // namespace
}  // namespace kvl::cli

int main(int argc, char** argv) { return kvl::cli::Main(argc, argv); }
