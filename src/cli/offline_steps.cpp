#include "cli/offline_steps.h"

#include <algorithm>
#include <iostream>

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

int OutcomeOrStop(CliSession& session, std::size_t statusMark, std::size_t messageMark,
                  std::string_view successText, std::string_view stopText) {
  const auto messages = session.op().Messages();
  for (std::size_t i = messageMark; i < messages.size(); ++i) {
    if (messages[i].text != stopText) continue;
    if (session.station().LinkFailed) break;  // a later failure explains itself
    const std::string reason(stopText);
    session.Result().Add("error", reason);
    if (!session.settings().json) std::cerr << "kvlwriter-cli: " << reason << std::endl;
    return kExitFailed;
  }
  return OperationOutcome(session, statusMark, successText);
}

}  // namespace kvl::cli
