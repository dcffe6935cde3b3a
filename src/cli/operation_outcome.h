#pragma once
// Steps the code-file, memory-view and password commands share: clicking a window button
// and waiting for the operation it starts, and judging what the operation showed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_session.h"

namespace kvl::cli {

// True when path names a regular file that may be read (not a folder, fifo or device).
bool ReadableFile(const std::string& path);

// The operator's click on button id (its checks, then its operation), and the wait until
// the worker is idle again.
void Click(CliSession& session, int id);

// The number of status texts shown so far: what an operation shows comes after it.
std::size_t StatusMark(CliSession& session);

// The rest of the last status text since mark that begins with prefix.
std::optional<std::string> StatusAfter(CliSession& session, std::size_t mark,
                                       std::string_view prefix);

// The exit code of an operation: kExitOk when LinkFailed is clear and the last status text
// since mark begins with the operation's success text; else kExitFailed. An operation
// that stopped without a text or without LinkFailed (a password or confirmation nobody
// gave) gets a reason of its own, printed and put into the result.
int OperationOutcome(CliSession& session, std::size_t mark, std::string_view successText);

}  // namespace kvl::cli
