// password-change: "设置密码"; the old password from --password, the new one from
// --new-password or typed twice on a terminal.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "config/config_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

int Run(CliSession& session, const CommandArguments& args) {
  if (const auto fresh = NamedOption(args, "new-password")) {
    session.op().answers().newPassword = *fresh;
  }
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  const std::size_t mark = StatusMark(session);
  Click(session, id::kSetPassword);
  return OperationOutcome(session, mark, text::kPasswordChanged);
}

}  // namespace

CliCommand PasswordChangeCommand() {
  return {"password-change", "设置密码 (change the writer's operation password)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("--new-password", args.options["new-password"],
                           "the new password (at most 8 characters); asked twice when absent");
          },
          Run};
}

}  // namespace kvl::cli
