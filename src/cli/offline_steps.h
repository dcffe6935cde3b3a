#pragma once
// Steps the offline-setting commands share: a check box set to a state and clicked, the
// digits-only check of a count, and the outcome of an operation that may stop at one of
// its own message boxes.
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/cli_session.h"

namespace kvl::cli {

// True when text is one or more decimal digits.
bool AllDigits(const std::string& text);

// The operator's click on check box id that leaves it in state `on`, and the wait until
// the operation it starts has ended.
void ClickCheckBoxTo(CliSession& session, int id, bool on);

// As OperationOutcome, except that an operation that stopped at a message box with text
// `stopText` (shown since mark) and showed no status text fails with that text as its
// reason.
int OutcomeOrStop(CliSession& session, std::size_t mark, std::string_view successText,
                  std::string_view stopText);

}  // namespace kvl::cli
