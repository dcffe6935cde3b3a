// lock on|off: the check box "烧写器锁定" set and clicked; the password from --password.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/offline_steps.h"
#include "cli/operation_outcome.h"
#include "config/offline_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

int Run(CliSession& session, const CommandArguments& args) {
  const bool on = args.values.at(0) == "on";
  session.Result().Add("locked", on);
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  const std::size_t mark = StatusMark(session);
  ClickCheckBoxTo(session, id::kWriterLock, on);
  return OperationOutcome(session, mark, on ? text::kWriterLockedNow : text::kWriterUnlockedNow);
}

}  // namespace

CliCommand LockCommand() {
  return {"lock", "烧写器锁定 (lock or unlock the writer: on|off)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("STATE", args.values, "on or off")
                ->required()
                ->expected(1)
                ->check(CLI::IsMember({"on", "off"}));
          },
          Run};
}

}  // namespace kvl::cli
