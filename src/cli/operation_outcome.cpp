#include "cli/operation_outcome.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "app/window_messages.h"

namespace kvl::cli {

bool ReadableFile(const std::string& path) {
  // Checked without opening: opening a fifo would wait for a writer.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error) &&
         ::access(path.c_str(), R_OK) == 0;
}

bool IsLockedFileName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".kvl";
}

void Click(CliSession& session, int id) {
  session.window().Send(WindowMessage::kButtonClick, id, 0);
  session.writer().WaitIdle();
}

std::size_t StatusMark(CliSession& session) { return session.op().Mark(); }

std::optional<std::string> StatusAfter(CliSession& session, std::size_t mark,
                                       std::string_view prefix) {
  const auto statuses = session.op().StatusesSince(mark);
  for (auto it = statuses.rbegin(); it != statuses.rend(); ++it) {
    if (it->starts_with(prefix)) return it->substr(prefix.size());
  }
  return std::nullopt;
}

std::optional<std::string> LastStatus(CliSession& session, std::size_t mark) {
  const auto statuses = session.op().StatusesSince(mark);
  if (statuses.empty()) return std::nullopt;
  return statuses.back();
}

bool Succeeded(CliSession& session, std::size_t mark, std::string_view successText) {
  const auto last = LastStatus(session, mark);
  return !session.station().LinkFailed && last && last->starts_with(successText);
}

int OperationOutcome(CliSession& session, std::size_t mark, std::string_view successText) {
  const auto last = LastStatus(session, mark);
  // With -v every text was printed as it came.
  if (last && !session.settings().output.verbose) session.op().ShowResult(*last);
  if (Succeeded(session, mark, successText)) return kExitOk;
  const bool failed = session.station().LinkFailed;
  if ((!failed || !last) && !session.op().NoticeSince(mark)) {
    // Failures explain themselves on the status line and set LinkFailed, and the window's
    // refusals in a box; a stop without either was a question left unanswered.
    const std::string reason =
        session.station().AbortRequested
            ? "操作已被中断 (Ctrl-C)"
            : "操作未完成: 未得到所需的密码或确认 (--password, --new-password, --yes)";
    session.Result().Add("error", reason);
    if (!session.settings().json) session.op().ShowError("kvlwriter-cli: " + reason);
  }
  return kExitFailed;
}

}  // namespace kvl::cli
