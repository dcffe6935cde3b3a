// program [--count N]: "自动编程" for N chips one after another. Between chips the operator
// puts the next chip into the socket and presses Enter (--yes goes straight on). Each chip
// gets a result line with its number, its verdict and the text the sequence ended with (the
// failing step's text for a bad chip); a tally of good and bad chips follows. A link fault
// or the writer's lock ends the series: neither says anything about the chip.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "ops/ops_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

enum class Verdict { kGood, kBad, kStopped };

struct ChipResult {
  int number;
  Verdict verdict;
  std::string text;
};

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kGood: return "成功";
    case Verdict::kBad: return "失败";
    case Verdict::kStopped: return "中止";
  }
  return "";
}

// The verdict on the chip just programmed, from what the sequence left behind.
Verdict Judge(CliSession& session, std::size_t mark, const std::string& last) {
  const Station& station = session.station();
  if (Succeeded(session, mark, text::kAutoProgramDone)) return Verdict::kGood;
  // The sequence disarms failure counting on every link failure, so that the writer's
  // silence is not counted against the chip; the lock refuses before touching the chip.
  if (!station.FailureCountArmed || last == text::kAutoProgramLocked) {
    return Verdict::kStopped;
  }
  return Verdict::kBad;
}

// Waits until the next chip is in the socket; false when nobody says so.
bool NextChipReady(CliSession& session) {
  if (session.op().answers().yes) return true;
  return session.op().AskLine("请放入下一块芯片, 按 Enter 继续 (Ctrl-C 中断): ").has_value();
}

std::string ChipsJson(const std::vector<ChipResult>& chips) {
  std::string list = "[";
  for (std::size_t i = 0; i < chips.size(); ++i) {
    JsonObject chip;
    chip.Add("number", static_cast<long long>(chips[i].number))
        .Add("ok", chips[i].verdict == Verdict::kGood)
        .Add("verdict", std::string(VerdictText(chips[i].verdict)))
        .Add("text", chips[i].text);
    list += (i ? "," : "") + chip.Str();
  }
  return list + "]";
}

int Run(CliSession& session, const CommandArguments& args) {
  const int count = std::stoi(NamedOption(args, "count").value_or("1"));
  if (const int connected = session.Connect(); connected != kExitOk) return connected;

  std::vector<ChipResult> chips;
  int good = 0;
  int bad = 0;
  bool stopped = false;
  for (int number = 1; number <= count; ++number) {
    if (number > 1) {
      // Ctrl-C during a chip (or at the prompt) ends the series after that chip.
      const bool ready = !session.station().AbortRequested && NextChipReady(session);
      if (!ready || session.station().AbortRequested) {
        session.op().ShowResult(session.station().AbortRequested
                                    ? "操作已被中断 (Ctrl-C), 编程结束"
                                    : "未确认放入下一块芯片 (--yes 可直接继续), 编程结束");
        stopped = true;
        break;
      }
    }
    const std::size_t mark = StatusMark(session);
    Click(session, id::kAutoProgram);
    const auto last = LastStatus(session, mark);
    if (!last) {
      // The button's checks refused to start (their box said why), or a question went
      // unanswered: nothing was done to this chip.
      OperationOutcome(session, mark, text::kAutoProgramDone);
      stopped = true;
      break;
    }
    const Verdict verdict = Judge(session, mark, *last);
    chips.push_back({number, verdict, *last});
    session.op().ShowResult("芯片 " + std::to_string(number) + ": " + VerdictText(verdict) +
                            "  " + *last);
    if (verdict == Verdict::kGood) ++good;
    if (verdict == Verdict::kBad) ++bad;
    if (verdict == Verdict::kStopped) {
      stopped = true;
      break;
    }
  }
  ChipTally& tally = session.Tally();
  tally.good += good;
  tally.bad += bad;
  // A chip stopped for any reason but the writer's lock was stopped by the link (see Judge).
  tally.linkStopped = tally.linkStopped ||
                      (!chips.empty() && chips.back().verdict == Verdict::kStopped &&
                       chips.back().text != text::kAutoProgramLocked);

  session.Result()
      .AddRaw("chips", ChipsJson(chips))
      .Add("good", static_cast<long long>(good))
      .Add("bad", static_cast<long long>(bad));
  if (!chips.empty()) {
    session.op().ShowResult("合计: 成功 " + std::to_string(good) + " 块, 失败 " +
                            std::to_string(bad) + " 块");
  }
  return !stopped && good == count ? kExitOk : kExitFailed;
}

}  // namespace

CliCommand ProgramCommand() {
  return {"program",
          "自动编程 (auto-program N chips with the steps the options choose; between chips "
          "Enter, or --yes, goes on)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("--count", args.options["count"], "芯片数 (number of chips, default 1)")
                ->check(CLI::Range(1, 100000));
          },
          Run};
}

}  // namespace kvl::cli
