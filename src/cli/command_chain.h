#pragma once
// The commands of one invocation run on one session, in order, the first that fails stopping
// the rest; with --json one result object per command. Both the run on one writer and each
// writer of several run their chain here.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"

namespace kvl::cli {

// One command as the user named it, with its own arguments.
struct Invocation {
  const CliCommand* command;
  CommandArguments args;
};

// One --json result object on out: the command, its outcome, what it showed since mark, and
// its members. port names the writer when the session has not opened it yet (several
// writers); session may be null (a usage error before any session).
void PrintJson(std::ostream& out, const std::string& command, int exitCode, CliSession* session,
               std::size_t mark, const std::string& error, const std::string& port = "");

// Runs the commands on session; returns the exit code of the last one that ran.
int RunChain(CliSession& session, const std::vector<Invocation>& invocations,
             const std::string& port = "");

// exitCode, or a usage failure when the results could not be written to standard output.
int ResultsWritten(int exitCode);

// A usage error before any command ran: said on standard error (or as a result object with
// --json); returns kExitUsage.
int UsageFailure(bool json, const std::string& text);

}  // namespace kvl::cli
