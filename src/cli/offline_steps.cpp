#include "cli/offline_steps.h"

#include <algorithm>

#include "app/window_messages.h"
#include "cli/operation_outcome.h"

namespace kvl::cli {

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ClickCheckBoxTo(CliSession& session, int id, bool on) {
  // The box changes before the window hears of the click, as a real check box does.
  session.panel().SetChecked(id, on);
  Click(session, id);
}

int OutcomeOrStop(CliSession& session, std::size_t mark, std::string_view successText,
                  std::string_view stopText) {
  for (const ShownMessage& message : session.op().MessagesSince(mark)) {
    if (message.text != stopText) continue;
    // A status text shown after it explains the failure better.
    if (!session.op().StatusesSince(mark).empty()) break;
    const std::string reason(stopText);
    session.Result().Add("error", reason);
    if (!session.settings().json) session.op().ShowError("kvlwriter-cli: " + reason);
    return kExitFailed;
  }
  return OperationOutcome(session, mark, successText);
}

}  // namespace kvl::cli
