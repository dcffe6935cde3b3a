#include "cli/several_writers.h"

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

#include "cli/operation_outcome.h"
#include "cli/port_finder.h"
#include "cli/prefixed_output.h"
#include "link/trace_log.h"

namespace kvl::cli {
namespace {

// The commands that check the operation password on the writer (besides loading a locked
// file): the password is asked for them before the writers start.
const std::set<std::string> kPasswordCommands{"copy", "master", "password-change",
                                              "lock", "id",     "counters"};
// The commands that write one file on the PC: several writers would overwrite each other's.
const std::set<std::string> kOneFileCommands{"save-hex", "lock-file"};

// "com3" and "COM3" are one port.
std::string SamePortKey(std::string name) {
  if (name.size() == 4 && (name.rfind("com", 0) == 0)) name = "COM" + name.substr(3);
  return name;
}

bool MayAskPassword(const std::vector<Invocation>& invocations) {
  return std::any_of(invocations.begin(), invocations.end(), [](const Invocation& i) {
    return kPasswordCommands.count(i.command->name) != 0 || IsLockedFileName(i.args.value);
  });
}

// The operation password typed once on the terminal, when none was given and a command may
// need it; otherwise the answers as they are.
void AskPasswordOnce(CliSettings& settings, const std::vector<Invocation>& invocations) {
  if (settings.answers.password || !MayAskPassword(invocations)) return;
  RealClock clock;
  CliOperator asker(settings.answers, settings.output, clock);
  settings.answers.password = asker.AskPassword();
}

struct Writer {
  Writer(SharedLines& lines, const std::string& p, bool json)
      : port(p), output(lines, p, !json) {}
  std::string port;
  PrefixedOutput output;
  std::unique_ptr<CliSession> session;
  int exitCode = kExitOk;
};

// True when the writer's link failed: never found, its port gone, or a series of chips
// ended by the link rather than by a chip.
bool LinkFault(CliSession& session) {
  if (session.Tally().linkStopped) return true;
  if (!session.Linked()) return false;
  return !session.station().WriterFound || session.writer().context().link.PortLost();
}

void PrintTally(Writer& w, bool json) {
  CliSession& session = *w.session;
  const ChipTally& tally = session.Tally();
  const bool linkFault = LinkFault(session);
  std::ostream& out = *session.settings().output.out;
  if (json) {
    JsonObject o;
    o.Add("command", std::string("tally"))
        .Add("exitCode", static_cast<long long>(w.exitCode))
        .Add("ok", w.exitCode == kExitOk)
        .Add("port", w.port)
        .Add("good", static_cast<long long>(tally.good))
        .Add("bad", static_cast<long long>(tally.bad))
        .Add("linkFault", linkFault);
    out << o.Str() << std::endl;
    return;
  }
  out << "编程器合计: 成功 " << tally.good << " 块, 失败 " << tally.bad << " 块, 连接故障: "
      << (linkFault ? "有" : "无") << ", " << (w.exitCode == kExitOk ? "完成" : "失败")
      << std::endl;
}

}  // namespace

std::string SeveralWritersRefusal(const CliSettings& settings, const std::vector<std::string>& ports,
                                  const std::vector<Invocation>& invocations) {
  if (settings.virtualWriter) return "--virtual 只有一台编程器, 不能与多个 --port 同时使用";
  std::set<std::string> seen;
  for (const std::string& port : ports) {
    if (port == kAutoPort) return "多个 --port 时不能使用 auto: 请写出每台编程器的端口";
    if (!seen.insert(SamePortKey(port)).second) return "端口重复: " + port;
  }
  for (const Invocation& invocation : invocations) {
    const std::string name = invocation.command->name;
    if (kOneFileCommands.count(name) != 0) {
      return name + " 只写一个文件, 不能由多台编程器同时执行";
    }
    if (invocation.args.value == "-") {
      return name + " -: 多台编程器不能共用标准输入或标准输出, 请给出文件名";
    }
    const auto count = NamedOption(invocation.args, "count");
    if (name == "program" && count && std::stoi(*count) > 1 && !settings.answers.yes) {
      return "多台编程器同时编程时无法在芯片之间等待 Enter: 请加 --yes (每台编程器连续编程 " +
             *count + " 块)";
    }
  }
  return {};
}

int RunSeveralWriters(CliSettings settings, const std::vector<std::string>& ports,
                      const std::vector<Invocation>& invocations, InterruptWatch& interrupts) {
  if (const std::string why = SeveralWritersRefusal(settings, ports, invocations); !why.empty()) {
    return UsageFailure(settings.json, why);
  }
  if (!settings.trace.empty()) {
    // One log for all: each of its lines names the port.
    std::string why;
    settings.sharedTrace = TraceLog::Open(settings.trace, &why);
    if (!settings.sharedTrace) return UsageFailure(settings.json, why);
  }
  AskPasswordOnce(settings, invocations);
  settings.answers.askOnTerminal = false;
  settings.output.liveLine = false;

  SharedLines lines;
  std::vector<std::unique_ptr<Writer>> writers;
  for (const std::string& port : ports) {
    auto& w = *writers.emplace_back(std::make_unique<Writer>(lines, port, settings.json));
    CliSettings own = settings;
    own.port = port;
    own.output.out = &w.output.out();
    own.output.err = &w.output.err();
    w.session = std::make_unique<CliSession>(std::move(own));
  }

  // Ctrl-C stops every writer's running operation.
  interrupts.OnInterrupt(
      [&writers] {
        for (auto& w : writers) w->session->station().AbortRequested = true;
      },
      [&lines](const std::string& notice) {
        lines.Write(SharedLines::Stream::kErr, notice + "\n");
      });
  {
    std::vector<std::jthread> threads;
    for (auto& w : writers) {
      threads.emplace_back([&w = *w, &invocations] {
        w.exitCode = RunChain(*w.session, invocations, w.port);
      });
    }
  }
  interrupts.OnInterrupt(nullptr);

  int exitCode = kExitOk;
  int failed = 0;
  for (auto& w : writers) {
    PrintTally(*w, settings.json);
    exitCode = std::max(exitCode, w->exitCode);
    if (w->exitCode != kExitOk) ++failed;
  }
  if (!settings.json) {
    lines.Write(SharedLines::Stream::kOut,
                "编程器 " + std::to_string(writers.size()) + " 台: 完成 " +
                    std::to_string(static_cast<int>(writers.size()) - failed) + " 台, 失败 " +
                    std::to_string(failed) + " 台\n");
  }
  writers.clear();  // each session's worker ends before its output goes
  if (lines.OutFailed()) {
    lines.Write(SharedLines::Stream::kErr, "kvlwriter-cli: 无法写出结果 (标准输出写入失败)\n");
    return exitCode == kExitOk ? kExitUsage : exitCode;
  }
  return ResultsWritten(exitCode);
}

}  // namespace kvl::cli
