// buzzer on|off: the check box "蜂鸣器开/关" set and clicked; switching off asks first
// (--yes or a terminal).
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/offline_steps.h"
#include "cli/operation_outcome.h"
#include "config/offline_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

// The IsMember check leaves only "on" or "off" here. The requested state goes into the result
// before connecting, so it is reported even when the connection fails.
int Run(CliSession& session, const CommandArguments& args) {
  const bool on = args.values.at(0) == "on";
  session.Result().Add("buzzer", on);
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  const std::size_t mark = StatusMark(session);
  ClickCheckBoxTo(session, id::kBuzzer, on);
  // The outcome is judged from the statuses shown since the mark, matched against the on or off
  // success text.
  return OperationOutcome(session, mark, on ? text::kBuzzerOn : text::kBuzzerOff);
}

}  // namespace

CliCommand BuzzerCommand() {
  return {"buzzer", "蜂鸣器开/关 (switch the writer's buzzer alarm: on|off)",
          [](CLI::App& sub, CommandArguments& args) {
            // expected(1) takes exactly one value, which Run reads as values.at(0).
            sub.add_option("STATE", args.values, "on or off")
                ->required()
                ->expected(1)
                ->check(CLI::IsMember({"on", "off"}));
          },
          Run};
}

}  // namespace kvl::cli
