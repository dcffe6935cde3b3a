#pragma once
// kvlwriter-cli with several --port: one session (station, window logic, worker, operator)
// per writer, each run on a thread of its own, all running the same commands at once. Every
// line a writer prints carries its port in front; at the end each writer gets a tally (good
// and failed chips, whether its link failed). Nothing mutable is shared between the sessions
// but the terminal lines and the trace log, both written a whole line at a time, so one
// writer's fault, restart or vanished port leaves the others running.
//
// The terminal cannot be shared for questions: the operation password is asked once before
// the writers start and given to all; confirmations take --yes or No, as without a terminal;
// series of several chips need --yes (no Enter between chips); standard input and output
// ("-") and the commands that write one file on the PC are refused.
#include <string>
#include <vector>

#include "cli/command_chain.h"
#include "cli/interrupt.h"

namespace kvl::cli {

// Why the chain cannot run on several writers at once; empty when it can.
std::string SeveralWritersRefusal(const CliSettings& settings, const std::vector<std::string>& ports,
                                  const std::vector<Invocation>& invocations);

// Runs invocations on every port in parallel; returns the exit code: 0 when every writer
// succeeded, 2 when one met a usage or file error, else 1.
int RunSeveralWriters(CliSettings settings, const std::vector<std::string>& ports,
                      const std::vector<Invocation>& invocations, InterruptWatch& interrupts);

}  // namespace kvl::cli
