#include "ops/master_chip.h"

#include <string>

#include "code/address_range.h"
#include "code/hex_text.h"
#include "config/id_code.h"
#include "config/password.h"
#include "config/writer_reply.h"
#include "ops/chip_checks.h"
#include "ops/debug_mode.h"
#include "ops/master_chip_texts.h"
#include "ops/programmer_memory.h"
#include "ops/programming.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr int kStepPauseMs = 200;

// Reads the range from the address boxes and shows the buffer checksum over it in the
// checksum box; the block gets the range and the sum.
void TakeRangeAndChecksum(Context& ctx) {
  Station& st = ctx.station;
  ReadAddressEdits(st, ctx.controls);
  const std::uint16_t sum = BufferChecksum(st.CodeBuffer, st.Range.start, st.Range.end);
  ctx.controls.SetText(id::kChecksum, FormatHex(sum, 4));
  st.Block.SetStart(st.Range.start);
  st.Block.SetEnd(st.Range.end);
  st.Block.SetValue16(sum);
}

// Code 38 with the configuration block; true when the writer took it.
bool WriteMasterConfiguration(Context& ctx) {
  ctx.op.SetStatusText(text::kWritingMasterConfig);
  ctx.link.Pause(kStepPauseMs);
  const auto reply = SendForReply(ctx, kWriteMasterConfigCode, 16, 100);
  if (!reply) return false;
  if (*reply != ReplyToken::kOk) {
    ctx.station.LinkFailed = true;
    ctx.op.SetStatusText(text::kMasterConfigFailed);
    return false;
  }
  ctx.station.LinkFailed = false;
  ctx.op.SetStatusText(text::kMasterConfigWritten);
  return true;
}

// Programs the master chip from the prepared memory and verifies it; true when both
// succeeded.
bool ProgramAndVerify(Context& ctx) {
  ctx.op.SetStatusText(text::kMakingMasterChip);
  ctx.link.Pause(kStepPauseMs);
  ProgramFromMemory(ctx, kProgramMasterChipCode);
  if (ctx.station.LinkFailed) return false;
  ctx.op.SetStatusText(text::kVerifyingMasterChip);
  ctx.link.Pause(kStepPauseMs);
  VerifyOnWriter(ctx, kVerifyMasterChipCode);
  return !ctx.station.LinkFailed;
}

}  // namespace

Operator::MasterChipSettings BuildMasterChipBlock(Context& ctx) {
  Station& st = ctx.station;
  CommandBlock& block = st.Block;
  const bool paused = (block.Flags() & flag_bit::kCountingPaused) != 0;
  const std::uint16_t sum = block.Value16();  // the checksum box's value, as the refresh reads it
  block.Fill(0);
  for (std::size_t i = 1; i < CommandBlock::kSize; ++i) block[i] = ' ';
  ctx.RefreshCommandBlock();
  block.SetValue16(sum);
  block.SetStart(st.Range.start);
  block.SetEnd(st.Range.end);
  PutIdSettings(st);
  // Counting paused lives only in the PC's byte 10; the spaces would lose it.
  if (paused) block.SetFlags(block.Flags() | flag_bit::kCountingPaused);
  if (st.CounterMaximumEnabled) {
    block.SetFlags(block.Flags() | flag_bit::kCounterMaximumEnabled);
    block.SetCounterMaximum(st.CounterMaximum);
    block.SetCounter(st.SuccessCount);
  }

  Operator::MasterChipSettings settings;
  settings.chipType = block.ChipType();
  settings.voltages = block.Voltages();
  settings.options = block.Options();
  settings.flags = block.Flags();
  settings.idRomAddress = FormatHex(st.IdRomAddress, 5);
  settings.idStartValue = std::to_string(st.IdStartValue);
  settings.idStep = std::to_string(st.IdStep);
  settings.counterStart = std::to_string(st.SuccessCount);
  settings.counterMaximum = std::to_string(st.CounterMaximum);
  return settings;
}

void MakeMasterChip(Context& ctx) {
  Station& st = ctx.station;
  st.LinkFailed = false;
  if (DebugMode(ctx)) {
    ctx.op.MessageBox(text::kMasterChipDebugRefused, text::kMasterChipDebugCaption,
                      Icon::kWarning, Buttons::kOk);
    ctx.op.SetStatusText(text::kOperationStopped);
    return;
  }

  if (!ValidateIdSettings(ctx)) return;
  TakeRangeAndChecksum(ctx);
  const Operator::MasterChipSettings settings = BuildMasterChipBlock(ctx);
  if (!ctx.op.ConfirmMasterChip(settings)) return;
  if (!CheckPassword(ctx)) return;
  if (!WriteMasterConfiguration(ctx)) return;

  TakeRangeAndChecksum(ctx);
  ctx.link.Pause(kStepPauseMs);
  if (!InitProgrammerMemory(ctx, text::kMasterMemoryFailed, kPrepareMasterMemoryCode)) return;
  if (!ProgramAndVerify(ctx)) {
    st.LinkFailed = true;
    ctx.op.SetStatusText(text::kMasterChipFailed);
    return;
  }

  // The master chip is made; the memory is cleared whatever the writer answers to that.
  ctx.op.SetStatusText(text::kClearingMemory);
  ctx.link.Pause(kStepPauseMs);
  st.Block.SetOperation(kInitProgrammerMemoryCode);
  if (!ctx.link.LinkUp()) return;
  ReadToken(ctx, 256, 1500, 5);
  ctx.op.SetStatusText(text::kMemoryCleared);
  ctx.link.Pause(kStepPauseMs);
  ctx.op.SetStatusText(text::kMasterChipDone);
  st.CodeDownloaded = false;
  st.MemoryRewritten = false;
}

}  // namespace kvl
