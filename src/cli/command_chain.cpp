/*
 * Runs an invocation's commands in order on one session and, with --json, prints one result object
 * per command. RunChain takes the operator's mark before each command, so PrintJson reports only
 * the statuses and messages that command produced. It stops at the first exit code that is not
 * kExitOk. PrintJson builds the object's text, then splices in the command's own result members
 * and any error at its closing brace. ResultsWritten turns a failed write to standard output into
 * kExitUsage.
 */
#include "cli/command_chain.h"

#include <cstdio>
#include <iostream>

namespace kvl::cli {
namespace {

std::string MessagesJson(const std::vector<ShownMessage>& messages) {
  std::string list = "[";
  for (std::size_t i = 0; i < messages.size(); ++i) {
    JsonObject m;
    m.Add("caption", messages[i].caption).Add("text", messages[i].text);
    // A comma goes before every element except the first.
    list += (i ? "," : "") + m.Str();
  }
  return list + "]";
}

}  // namespace

void PrintJson(std::ostream& out, const std::string& command, int exitCode, CliSession* session,
               std::size_t mark, const std::string& error, const std::string& port) {
  JsonObject o;
  o.Add("command", command);
  o.Add("exitCode", static_cast<long long>(exitCode));
  o.Add("ok", exitCode == kExitOk);
  if (session != nullptr) {
    // The port the session chose, or the caller's port when the session has none yet.
    o.Add("port", session->Port().empty() ? port : session->Port());
    o.Add("writerFound", session->Linked() && session->station().WriterFound);
    o.Add("linkFailed", static_cast<bool>(session->station().LinkFailed));
    o.Add("statuses", session->op().StatusesSince(mark));
    o.AddRaw("messages", MessagesJson(session->op().MessagesSince(mark)));
  }
  std::string result = o.Str();
  if (session != nullptr) {
    const std::string extra = session->Result().Str();
    // An empty result prints as "{}" (two characters) and is skipped. Otherwise the base object's
    // closing brace and the result's opening brace are dropped and the two are joined: {"a":1} and
    // {"b":2} give {"a":1,"b":2}.
    if (extra.size() > 2) result = result.substr(0, result.size() - 1) + "," + extra.substr(1);
  }
  if (!error.empty()) {
    result = result.substr(0, result.size() - 1) + ",\"error\":" + JsonString(error) + "}";
  }
  out << result << std::endl;
}

int RunChain(CliSession& session, const std::vector<Invocation>& invocations,
             const std::string& port) {
  const bool json = session.settings().json;
  int exitCode = kExitOk;
  for (const Invocation& invocation : invocations) {
    // Clears the previous command's result members and error, so each JSON object carries only its
    // own.
    session.StartCommand();
    const std::size_t mark = session.op().Mark();
    exitCode = invocation.command->run(session, invocation.args);
    if (json) {
      PrintJson(*session.settings().output.out, invocation.command->name, exitCode, &session,
                mark, session.Error(), port);
    }
    if (exitCode != kExitOk) break;
  }
  return exitCode;
}

int ResultsWritten(int exitCode) {
  std::cout.flush();
  // Checks both the C++ stream and C stdio. A failure makes a success kExitUsage, but an existing
  // failure code is kept.
  if (std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return exitCode;
  std::cerr << "kvlwriter-cli: 无法写出结果 (标准输出写入失败)" << std::endl;
  return exitCode == kExitOk ? kExitUsage : exitCode;
}

int UsageFailure(bool json, const std::string& text) {
  if (json) {
    // Without a session, the object holds only command, exitCode, ok and error.
    PrintJson(std::cout, "", kExitUsage, nullptr, 0, text);
  } else {
    std::cerr << "kvlwriter-cli: " << text << "\n使用 --help 查看用法" << std::endl;
  }
  return ResultsWritten(kExitUsage);
}

}  // namespace kvl::cli
