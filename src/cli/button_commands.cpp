// The chip commands that are one click on a window button each: verify, blank, chip-sum,
// mem-sum, erase, protect read|ldc|hw|smart and copy chip|master. The button's checks and
// operation run as in the window; the operation's last text is the result.
#include <CLI/CLI.hpp>

#include <vector>

#include "cli/command.h"
#include "cli/operation_outcome.h"
#include "ops/ops_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

// "使能SMART" has no button of its own: it is a step of auto-programming. The command
// starts its operation code as the protection buttons start theirs (they have no checks).
constexpr std::uint8_t kSmartCode = 10;

struct ButtonRow {
  const char* choice;   // the command's positional choice; null for a command without one
  int button;           // the window button clicked, or 0 to start code directly
  std::uint8_t code;    // started when there is no button
  int needsEnabled;     // the option control that must be enabled for it (0: none)
  const char* success;  // the status text (prefix) of success
  const char* valueKey;  // the result member for what follows the success text, or null
};

struct ButtonCommandSpec {
  const char* name;
  const char* help;
  const char* choiceHelp;  // help of the positional choice, when there is one
  std::vector<ButtonRow> rows;
  // In debug mode the operation works on the PC's buffer and needs no writer.
  bool pcSideInDebugMode = false;
};

const ButtonRow* FindRow(const ButtonCommandSpec& spec, const std::string& choice) {
  for (const ButtonRow& row : spec.rows) {
    if (row.choice == nullptr || choice == row.choice) return &row;
  }
  return nullptr;
}

int RunButton(const ButtonCommandSpec& spec, CliSession& session, const CommandArguments& args) {
  const ButtonRow* row = FindRow(spec, args.value);
  if (row == nullptr) return session.UsageError(std::string(spec.name) + ": " + args.value);
  if (!args.value.empty()) session.Result().Add("choice", args.value);
  const bool pcSide = spec.pcSideInDebugMode && session.settings().panel.debugMode;
  if (const int ready = pcSide ? session.StartWithoutLink() : session.Connect(); ready != kExitOk) {
    return ready;
  }
  if (row->needsEnabled != 0 && !session.panel().Enabled(row->needsEnabled)) {
    return session.UsageError(std::string(spec.name) + " " + args.value +
                              ": 当前芯片类型不支持该选项");
  }

  const std::size_t mark = StatusMark(session);
  if (row->button != 0) {
    Click(session, row->button);
  } else {
    session.writer().StartOperation(row->code);
    session.writer().WaitIdle();
  }
  const int outcome = OperationOutcome(session, mark, row->success);
  if (outcome == kExitOk && row->valueKey != nullptr) {
    session.Result().Add(row->valueKey, StatusAfter(session, mark, row->success).value_or(""));
  }
  return outcome;
}

CliCommand MakeCommand(const ButtonCommandSpec& spec) {
  std::vector<std::string> choices;
  for (const ButtonRow& row : spec.rows) {
    if (row.choice != nullptr) choices.emplace_back(row.choice);
  }
  return {spec.name, spec.help,
          [&spec, choices](CLI::App& sub, CommandArguments& args) {
            if (choices.empty()) return;
            sub.add_option("WHAT", args.value, spec.choiceHelp)
                ->required()
                ->check(CLI::IsMember(choices));
          },
          [&spec](CliSession& session, const CommandArguments& args) {
            return RunButton(spec, session, args);
          }};
}

}  // namespace

CliCommand VerifyCommand() {
  static const ButtonCommandSpec spec{
      "verify", "校验芯片 (compare the chip with the downloaded code)", nullptr,
      {{nullptr, id::kVerifyChip, 0, 0, text::kVerifySucceeded, nullptr}}};
  return MakeCommand(spec);
}

CliCommand BlankCommand() {
  static const ButtonCommandSpec spec{
      "blank", "芯片空检查 (blank check of the chip over the range)", nullptr,
      {{nullptr, id::kBlankCheck, 0, 0, text::kChipBlank, "range"}}};
  return MakeCommand(spec);
}

CliCommand ChipSumCommand() {
  static const ButtonCommandSpec spec{
      "chip-sum", "芯片检查和 (the chip's checksum over the range)", nullptr,
      {{nullptr, id::kChipChecksum, 0, 0, text::kChipSumResult, "checksum"}}};
  return MakeCommand(spec);
}

CliCommand MemSumCommand() {
  static const ButtonCommandSpec spec{
      "mem-sum",
      "缓冲区检查和 (the writer's memory checksum, compared with the code buffer's; in debug "
      "mode the buffer's own, without a writer)",
      nullptr,
      {{nullptr, id::kBufferChecksum, 0, 0, text::kMemorySumResult, "checksum"}},
      true};
  return MakeCommand(spec);
}

CliCommand EraseCommand() {
  static const ButtonCommandSpec spec{
      "erase", "擦除MTP (erase an MTP chip)", nullptr,
      {{nullptr, id::kEraseMtp, 0, 0, text::kErased, nullptr}}};
  return MakeCommand(spec);
}

CliCommand ProtectCommand() {
  static const ButtonCommandSpec spec{
      "protect",
      "芯片保护 (read: 芯片读保护, ldc: 芯片LDC保护, hw: 芯片硬件写保护, smart: 使能SMART, "
      "which has no button of its own and runs as the others do)",
      "read | ldc | hw | smart",
      {{"read", id::kReadProtect, 0, 0, text::kReadProtectDone, nullptr},
       {"ldc", id::kLdcProtect, 0, 0, text::kLdcProtectDone, nullptr},
       {"hw", id::kHardwareProtect, 0, 0, text::kHardwareProtectDone, nullptr},
       {"smart", 0, kSmartCode, id::kEnableSmart, text::kSmartDone, nullptr}}};
  return MakeCommand(spec);
}

CliCommand CopyCommand() {
  static const ButtonCommandSpec spec{
      "copy",
      "拷贝芯片代码到内存 / 拷贝母片代码到内存 (copy the chip or the master chip into the "
      "writer's memory; asks for the password and a confirmation)",
      "chip | master",
      {{"chip", id::kCopyChip, 0, 0, text::kCopySumResult, "checksum"},
       {"master", id::kCopyMaster, 0, 0, text::kCopySumResult, "checksum"}}};
  return MakeCommand(spec);
}

}  // namespace kvl::cli
