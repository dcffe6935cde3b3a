#include "cli/operation_outcome.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "app/window_messages.h"

namespace kvl::cli {

bool ReadableFile(const std::string& path) {
  // Checked without opening: opening a fifo would wait for a writer.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error) &&
         ::access(path.c_str(), R_OK) == 0;
}

void Click(CliSession& session, int id) {
  session.window().Send(WindowMessage::kButtonClick, id, 0);
  session.writer().WaitIdle();
}

std::size_t StatusMark(CliSession& session) {
  return session.op().Statuses().size();
}

std::optional<std::string> StatusAfter(CliSession& session, std::size_t mark,
                                       std::string_view prefix) {
  const auto statuses = session.op().Statuses();
  for (std::size_t i = statuses.size(); i > mark; --i) {
    const std::string& text = statuses[i - 1];
    if (text.starts_with(prefix)) return text.substr(prefix.size());
  }
  return std::nullopt;
}

int OperationOutcome(CliSession& session, std::size_t mark, std::string_view successText) {
  const auto statuses = session.op().Statuses();
  const bool failed = session.station().LinkFailed;
  if (!failed && statuses.size() > mark && statuses.back().starts_with(successText)) {
    return kExitOk;
  }
  if (!failed || statuses.size() <= mark) {
    // Failures explain themselves on the status line and set LinkFailed; a stop without a
    // text, or without the flag, was a question left unanswered.
    const std::string reason =
        session.station().AbortRequested
            ? "操作已被中断 (Ctrl-C)"
            : "操作未完成: 未得到所需的密码或确认 (--password, --new-password, --yes)";
    session.Result().Add("error", reason);
    if (!session.settings().json) std::cerr << "kvlwriter-cli: " << reason << std::endl;
  }
  return kExitFailed;
}

}  // namespace kvl::cli
