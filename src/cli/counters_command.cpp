// counters clear|pause|resume|set: the "编程计数" group's three buttons. The questions are
// answered by --yes or on a terminal, the password by --password; set fills the counter
// dialog from --success, --failure, --max and --limit / --no-limit.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/offline_steps.h"
#include "cli/operation_outcome.h"
#include "config/counters.h"
#include "config/offline_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

// Pause or resume: the PC first shows the opposite state, so that the button's toggle
// lands on the one asked for (the start-up leaves counting running on the PC, whatever the
// writer does).
int PauseOrResume(CliSession& session, bool pause) {
  CommandBlock& block = session.station().Block;
  const std::uint8_t flags = block.Flags() & static_cast<std::uint8_t>(~flag_bit::kCountingPaused);
  block.SetFlags(pause ? flags : static_cast<std::uint8_t>(flags | flag_bit::kCountingPaused));
  ShowCountingState(session.panel(), !pause);
  const std::size_t mark = StatusMark(session);
  Click(session, id::kPauseCount);
  return OperationOutcome(session, mark, pause ? text::kCountingPaused : text::kCountingResumed);
}

int Set(CliSession& session, const CommandArguments& args) {
  Operator::CounterEntry entry;
  entry.success = NamedOption(args, "success").value_or("");
  entry.failure = NamedOption(args, "failure").value_or("");
  entry.maximum = NamedOption(args, "max").value_or("");
  const auto limit = NamedOption(args, "limit");
  if (limit) {
    entry.maximumEnabled = *limit == "on";
  } else if (const auto config = session.writer().LastConfiguration()) {
    // Unless told, the limit stays as the writer has it.
    entry.maximumEnabled = (config->flags & flag_bit::kCounterMaximumEnabled) != 0;
  }
  session.op().answers().counters = entry;
  const std::size_t mark = StatusMark(session);
  Click(session, id::kSetCounter);
  return OutcomeOrStop(session, mark, text::kCounterSet,
                       text::kInvalidCounterMaximum);
}

int Run(CliSession& session, const CommandArguments& args) {
  const std::string& action = args.values.at(0);
  session.Result().Add("action", action);
  if (action == "set") {
    for (const char* name : {"success", "failure", "max"}) {
      const auto value = NamedOption(args, name);
      if (!value) return session.UsageError(std::string("counters set 需要 --") + name);
      if (!AllDigits(*value)) {
        return session.UsageError(std::string("--") + name + " 只能是十进制数字: " + *value);
      }
    }
  }
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  if (action == "set") return Set(session, args);
  if (action == "pause" || action == "resume") return PauseOrResume(session, action == "pause");
  const std::size_t mark = StatusMark(session);
  Click(session, id::kClearCount);
  return OperationOutcome(session, mark, text::kCounterCleared);
}

}  // namespace

CliCommand CountersCommand() {
  return {"counters",
          "清零 / 暂停计数 / 设置计数器 (the burn counters: clear, pause, resume, or set "
          "--success N --failure N --max N [--limit|--no-limit])",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("ACTION", args.values, "clear, pause, resume or set")
                ->required()
                ->expected(1)
                ->check(CLI::IsMember({"clear", "pause", "resume", "set"}));
            sub.add_option("--success", args.options["success"], "success count (set)");
            sub.add_option("--failure", args.options["failure"], "failure count (set)");
            sub.add_option("--max", args.options["max"], "counter maximum (set)");
            auto* on = sub.add_flag_callback(
                "--limit", [&args] { args.options["limit"] = "on"; },
                "programming stops when the maximum is reached (set)");
            auto* off = sub.add_flag_callback(
                "--no-limit", [&args] { args.options["limit"] = "off"; },
                "the maximum does not stop programming (set)");
            on->excludes(off);
          },
          Run};
}

}  // namespace kvl::cli
