// lock on|off and buzzer on|off: the check boxes "烧写器锁定" and "蜂鸣器开/关" set and
// clicked, as the operator ticks them. Locking asks for the password (--password); switching
// the buzzer off asks first (--yes or a terminal).
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/offline_steps.h"
#include "cli/operation_outcome.h"
#include "config/offline_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

struct Switch {
  const char* name;
  const char* help;
  const char* resultKey;  // the member of the --json result that holds the state asked for
  int checkBox;
  const char* onText;  // the writer's success texts for each state
  const char* offText;
};

CliCommand SwitchCommand(const Switch& s) {
  return {s.name, s.help,
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("STATE", args.values, "on or off")
                ->required()
                ->expected(1)
                ->check(CLI::IsMember({"on", "off"}));
          },
          [s](CliSession& session, const CommandArguments& args) {
            const bool on = args.values.at(0) == "on";
            session.Result().Add(s.resultKey, on);
            if (const int connected = session.Connect(); connected != kExitOk) return connected;
            const std::size_t mark = StatusMark(session);
            ClickCheckBoxTo(session, s.checkBox, on);
            return OperationOutcome(session, mark, on ? s.onText : s.offText);
          }};
}

}  // namespace

CliCommand LockCommand() {
  return SwitchCommand({"lock", "烧写器锁定 (lock or unlock the writer: on|off)", "locked",
                        id::kWriterLock, text::kWriterLockedNow, text::kWriterUnlockedNow});
}

CliCommand BuzzerCommand() {
  return SwitchCommand({"buzzer", "蜂鸣器开/关 (switch the writer's buzzer alarm: on|off)",
                        "buzzer", id::kBuzzer, text::kBuzzerOn, text::kBuzzerOff});
}

}  // namespace kvl::cli
