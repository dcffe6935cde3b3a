#pragma once
// Steps the commands share: clicking a window button and waiting for the operation it
// starts, and judging and printing what the operation showed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_session.h"

namespace kvl::cli {

// True when path names a regular file that may be read (not a folder, fifo or device).
bool ReadableFile(const std::string& path);

// True when path names a locked code file (".kvl" in any case): loading it needs the
// writer, which checks its password.
bool IsLockedFileName(const std::string& path);

// The operator's click on button id (its checks, then its operation), and the wait until
// the worker is idle again.
void Click(CliSession& session, int id);

// A position in what was shown so far: what an operation shows comes after it.
std::size_t StatusMark(CliSession& session);

// The rest of the last status text since mark that begins with prefix.
std::optional<std::string> StatusAfter(CliSession& session, std::size_t mark,
                                       std::string_view prefix);

// The last status text since mark, if any.
std::optional<std::string> LastStatus(CliSession& session, std::size_t mark);

// The exit code of an operation: kExitOk when LinkFailed is clear and the last status text
// since mark begins with the operation's success text; else kExitFailed. That last text is
// printed as the operation's result. An operation that stopped without a text or without
// LinkFailed, and without a box that says why (a password or confirmation nobody gave),
// gets a reason of its own, printed and put into the result.
int OperationOutcome(CliSession& session, std::size_t mark, std::string_view successText);

// The same judgement without printing anything.
bool Succeeded(CliSession& session, std::size_t mark, std::string_view successText);

}  // namespace kvl::cli
