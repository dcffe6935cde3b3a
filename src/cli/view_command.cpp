// view ADDR: the memory view opened on the chosen source, ADDR typed into the display-address
// box and "设 置" clicked; prints the 16 x 16 grid as the window shows it. In debug mode the
// programmer memory is the PC's code buffer, shown without a writer.
#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "code/code_texts.h"
#include "code/code_view.h"
#include "code/hex_text.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

struct ViewSource {
  const char* name;
  int radio;
  const char* caption;
};
constexpr ViewSource kSources[] = {
    {"memory", id::kViewMemory, text::kViewMemoryCaption},
    {"chip", id::kViewChip, text::kViewChipCaption},
    {"master", id::kViewMaster, text::kViewMasterCaption},
};

// The view's choices as the operator leaves them before clicking "设 置": one source radio
// checked (the group caption follows it), the ASCII box, the address typed.
void SetUpView(CliSession& session, const std::string& source, bool ascii,
               const std::string& address) {
  MainWindow& window = session.window();
  Panel& panel = session.panel();
  window.ShowCodeView(true);
  window.PrepareCodeView();
  for (const ViewSource& s : kSources) {
    const bool chosen = source == s.name;
    panel.SetChecked(s.radio, chosen);
    if (chosen) panel.SetText(id::kCodeViewGroup, s.caption);
  }
  panel.SetChecked(id::kViewAscii, ascii);
  panel.SetText(id::kViewAddress, address);
}

std::string RowsJson(const CodeViewSnapshot& page) {
  std::string rows = "[";
  for (std::size_t r = 0; r < page.rows.size(); ++r) {
    JsonObject row;
    row.Add("address", page.rows[r].label)
        .Add("cells", std::vector<std::string>(page.rows[r].cells.begin(),
                                               page.rows[r].cells.end()));
    rows += (r ? "," : "") + row.Str();
  }
  return rows + "]";
}

// Prints the page's grid and puts it into the result.
void ShowPage(CliSession& session) {
  const CodeViewSnapshot page = session.station().MemoryView.Snapshot();
  session.Result()
      .Add("address", session.panel().Text(id::kViewAddress))
      .AddRaw("rows", RowsJson(page));
  std::string grid = CodeViewText(page);
  if (!grid.empty() && grid.back() == '\n') grid.pop_back();
  session.op().ShowResult(grid);
}

// A text the view shows, and its result line.
int Say(CliSession& session, const std::string& text, int exitCode) {
  session.op().SetStatusText(text);
  if (!session.settings().output.verbose) session.op().ShowResult(text);
  return exitCode;
}

// In debug mode the PC's code buffer stands in for the programmer memory, so its page needs
// no writer: it is taken from the buffer as the view would take it. No password is asked:
// the buffer holds only what this invocation loaded, a locked file with its password.
int ShowBufferPage(CliSession& session, const std::string& address, bool ascii) {
  if (const int ready = session.StartWithoutLink(); ready != kExitOk) return ready;
  const std::int64_t typed = ParseDisplayAddress(address);
  if (typed < 0) return Say(session, text::kViewAddressError, kExitFailed);
  const auto d = static_cast<std::uint32_t>(
      MoveDisplayAddress(static_cast<std::int32_t>(typed), view_op::kSetAddress));
  Station& station = session.station();
  station.ViewAddress = static_cast<std::int32_t>(d);
  station.MemoryView.SetLabels(PageLabels(d));
  station.MemoryView.SetCells(PageCells(station.CodeBuffer.data() + d, ascii));
  session.panel().SetText(id::kViewAddress, FormatHex(d, 5));
  Say(session, text::kViewShowing + FormatHex(d, 5) + "~" + FormatHex(d + 0xFF, 5), kExitOk);
  ShowPage(session);
  return kExitOk;
}

int Run(CliSession& session, const CommandArguments& args) {
  const std::string& address = args.value;
  const std::string source = NamedOption(args, "source").value_or("memory");
  const bool ascii = args.flag;
  session.Result().Add("source", source).Add("ascii", ascii);
  if (source == "memory" && session.settings().panel.debugMode) {
    return ShowBufferPage(session, address, ascii);
  }
  if (const int connected = session.Connect(); connected != kExitOk) return connected;

  SetUpView(session, source, ascii, address);
  const std::size_t mark = StatusMark(session);
  Click(session, id::kSetViewAddress);
  const int outcome = OperationOutcome(session, mark, text::kViewShowing);
  if (outcome != kExitOk) return outcome;
  ShowPage(session);
  return kExitOk;
}

}  // namespace

CliCommand ViewCommand() {
  return {"view", "显示内存数据 (show 256 bytes from ADDR as the memory view's grid)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("ADDR", args.value, "显示地址, 十六进制 (display address, hex)")
                ->required();
            sub.add_option("--source", args.options["source"],
                           "programmer memory (default), the chip or the master chip")
                ->check(CLI::IsMember({"memory", "chip", "master"}));
            sub.add_flag("--ascii", args.flag, "ASCII格式显示");
          },
          Run};
}

}  // namespace kvl::cli
