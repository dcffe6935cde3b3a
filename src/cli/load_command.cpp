// load FILE: the file goes into the path box and is loaded into the code buffer; prints the
// range and the checksum as the window's boxes show them. Only a locked file needs the
// writer (its password is checked there); any other file loads without a port.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "code/code_texts.h"
#include "config/code_operations.h"
#include "ops/run_operation.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

// Operation 19 chooses a file and then downloads it; the command runs only its load, with
// the file already named in the path box, under the worker's start and end steps.
constexpr std::uint8_t kChooseFileCode = 19;

void LoadFromPathBox(CliSession& session) {
  static const OperationTable kLoadOnly{{kChooseFileCode, LoadCodeFile}};
  // The worker is idle and no timer runs in the command line, so this thread is the only
  // one using the station and the link now.
  session.writer().WaitIdle();
  Context& ctx = session.writer().context();
  ctx.station.Block.SetOperation(kChooseFileCode);
  ctx.RefreshCommandBlock();
  RunOperation(ctx, kLoadOnly);
}

// Lines of the file the load passed over: the window shows only its usual texts, the
// command line says so on standard error and in the result.
void ReportLoadNotes(CliSession& session) {
  const LoadNotes& notes = session.station().LastLoadNotes;
  JsonObject skipped;
  skipped.Add("skippedLines", static_cast<long long>(notes.skippedLines))
      .Add("ignoredRecords", static_cast<long long>(notes.ignoredRecords))
      .Add("details", notes.details);
  session.Result().AddRaw("passedOver", skipped.Str());
  if (notes.Empty()) return;
  std::string warning = "kvlwriter-cli: warning: " + std::to_string(notes.skippedLines) +
                        " lines skipped, " + std::to_string(notes.ignoredRecords) +
                        " records ignored";
  for (std::size_t i = 0; i < notes.details.size(); ++i) warning += (i ? ", " : ": ") + notes.details[i];
  if (notes.details.size() < notes.skippedLines + notes.ignoredRecords) warning += ", ...";
  session.op().ShowError(warning);
}

// A box as the window shows it: its label, then its text.
std::string Shown(Panel& panel, int label, int box) {
  return panel.Text(label) + " " + panel.Text(box);
}

int Run(CliSession& session, const CommandArguments& args) {
  session.Result().Add("path", args.value);
  const std::string file = session.InputFile(args.value);
  if (file.empty()) return session.UsageError("无法读取标准输入");
  if (const int ready = IsLockedFileName(file) ? session.Connect() : session.StartWithoutLink();
      ready != kExitOk) {
    return ready;
  }

  session.panel().SetText(id::kFilePath, file);
  const std::size_t mark = StatusMark(session);
  LoadFromPathBox(session);
  const int outcome = OperationOutcome(session, mark, text::kLoadSucceeded);
  if (outcome != kExitOk) return outcome;

  AddCodeRangeResult(session);
  ReportLoadNotes(session);
  Panel& panel = session.panel();
  session.op().ShowResult(Shown(panel, id::kStartLabel, id::kStartAddress));
  session.op().ShowResult(Shown(panel, id::kEndLabel, id::kEndAddress));
  session.op().ShowResult(Shown(panel, id::kChecksumLabel, id::kChecksum));
  return kExitOk;
}

}  // namespace

CliCommand LoadCommand() {
  return {"load",
          "调入代码文件 (load a HEX, OBJ, BIN or KVL file into the code buffer; - reads "
          "standard input)",
          [](CLI::App& sub, CommandArguments& args) {
            AddInputFile(sub, args, "FILE", "代码文件 (the code file; - for standard input)");
          },
          Run};
}

}  // namespace kvl::cli
