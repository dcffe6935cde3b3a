// view ADDR: the memory view opened on the chosen source, ADDR typed into the display-address
// box and "设 置" clicked; prints the 16 x 16 grid as the window shows it.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "code/code_texts.h"
#include "code/code_view.h"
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

int Run(CliSession& session, const CommandArguments& args) {
  const std::string& address = args.values.at(0);
  const std::string source = NamedOption(args, "source").value_or("memory");
  const bool ascii = args.flag;
  session.Result().Add("source", source).Add("ascii", ascii);
  if (const int connected = session.Connect(); connected != kExitOk) return connected;

  SetUpView(session, source, ascii, address);
  const std::size_t mark = StatusMark(session);
  Click(session, id::kSetViewAddress);
  const int outcome = OperationOutcome(session, mark, text::kViewShowing);
  if (outcome != kExitOk) return outcome;

  const CodeViewSnapshot page = session.station().MemoryView.Snapshot();
  session.Result()
      .Add("address", session.panel().Text(id::kViewAddress))
      .AddRaw("rows", RowsJson(page));
  if (!session.settings().json) std::cout << CodeViewText(page) << std::flush;
  return kExitOk;
}

}  // namespace

CliCommand ViewCommand() {
  return {"view", "显示内存数据 (show 256 bytes from ADDR as the memory view's grid)",
          [](CLI::App& sub, CommandArguments& args) {
            sub.add_option("ADDR", args.values, "display address, hexadecimal")
                ->required()
                ->expected(1);
            sub.add_option("--source", args.options["source"],
                           "programmer memory (default), the chip or the master chip")
                ->check(CLI::IsMember({"memory", "chip", "master"}));
            sub.add_flag("--ascii", args.flag, "ASCII格式显示");
          },
          Run};
}

}  // namespace kvl::cli
