// id set --rom HEX --start N --step N [--enable|--disable]: the "ID码自动增量" group's
// fields typed, its check box set (or left as the writer has it), then "设   置"; the
// password from --password.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/offline_steps.h"
#include "cli/operation_outcome.h"
#include "config/offline_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

int Run(CliSession& session, const CommandArguments& args) {
  if (args.values.at(0) != "set") {
    return session.UsageError("id set --rom HEX --start N --step N [--enable|--disable]");
  }
  const auto rom = NamedOption(args, "rom");
  const auto start = NamedOption(args, "start");
  const auto step = NamedOption(args, "step");
  if (!rom || !start || !step) return session.UsageError("id set 需要 --rom, --start 和 --step");
  if (const int connected = session.Connect(); connected != kExitOk) return connected;

  Panel& panel = session.panel();
  panel.SetText(id::kIdRomAddress, *rom);
  panel.SetText(id::kIdStart, *start);
  panel.SetText(id::kIdStep, *step);
  if (const auto enable = NamedOption(args, "enable")) {
    panel.SetChecked(id::kIdEnable, *enable == "on");
    session.window().ApplyIdCodeSwitch();
  }
  session.Result().Add("enabled", panel.Checked(id::kIdEnable));
  const std::size_t mark = StatusMark(session);
  Click(session, id::kIdSet);
  // An invalid field stops at its message box, before anything is sent: the box's text is
  // the reason. Otherwise the outcome is the store's.
  const auto messages = session.op().MessagesSince(mark);
  const std::string stop = messages.empty() ? std::string() : messages.back().text;
  return OutcomeOrStop(session, mark, text::kIdSettingsStored, stop);
}

}  // namespace

CliCommand IdCommand() {
  return {"id",
          "ID码自动增量 设置 (set --rom HEX --start N --step N [--enable|--disable]: store "
          "the ID code settings in the writer)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("ACTION", args.values, "set")->required()->expected(1)->check(
                CLI::IsMember({"set"}));
            sub.add_option("--rom", args.options["rom"], "ROM address, hexadecimal (at most FFFC)");
            sub.add_option("--start", args.options["start"], "next ID code, decimal (at most 16777215)");
            sub.add_option("--step", args.options["step"], "step, decimal (1 to 99)");
            auto* on = sub.add_flag_callback(
                "--enable", [&args] { args.options["enable"] = "on"; }, "check 使能ID码写入功能");
            auto* off = sub.add_flag_callback(
                "--disable", [&args] { args.options["enable"] = "off"; },
                "clear 使能ID码写入功能");
            on->excludes(off);
          },
          Run};
}

}  // namespace kvl::cli
