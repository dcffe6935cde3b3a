/*
 * Resets the writer's EEPROM configuration. It builds the factory block with the product code and
 * starts the link with it, then steps through the seven stage texts, and each stage must answer
 * "OK". It then switches the block to operation 41 and hands it to the caller's nested runner.
 * Station state runs through all of it: Block carries the command, LinkFailed records the outcome,
 * and CodeDownloaded is cleared once every stage has passed.
 */
#include "config/eeprom_init.h"

#include <iterator>

#include "config/offline_texts.h"
#include "config/programmer_storage.h"
#include "config/writer_reply.h"

namespace kvl {
namespace {

// Stage 0 gets 500 read attempts and stages 1 to 6 get 100 each. Every later stage first waits 200
// ms.
constexpr int kFirstStageAttempts = 500;
constexpr int kStageAttempts = 100;
constexpr int kStagePauseMs = 200;

}  // namespace

CommandBlock FactoryBlock(const std::array<std::uint8_t, 8>& productCode) {
  CommandBlock block;
  block.WriteSignature();
  block.SetOperation(kEepromInitCode);
  block.SetChipType(kChipMtp);
  block.SetDataType(0);
  block.SetVoltages(0);
  block.SetOptions(option_bit::kVerify | option_bit::kReadProtect |
                   option_bit::kHardwareWriteProtect | option_bit::kSmart);
  block.SetFlags(flag_bit::kBuzzerOn);
  block.SetCounter(0);
  block.SetCounterMaximum(10000);
  block.SetIdRomAddress(0xFC00);
  block.SetIdStart(0);
  block.SetIdStep(1);
  block.SetStart(0);
  block.SetEnd(0);
  block.SetValue16(0xAA00);
  block.SetSecret(productCode);
  return block;
}

void InitialiseEeprom(Context& ctx, NestedRun runNested) {
  Station& st = ctx.station;
  st.Block = FactoryBlock(st.ProductCode);
  if (!ctx.link.LinkUp()) return;

  for (std::size_t stage = 0; stage < std::size(text::kEepromStages); ++stage) {
    if (stage > 0) ctx.link.Pause(kStagePauseMs);
    ctx.op.SetStatusText(text::kEepromStages[stage]);
    const int attempts = stage == 0 ? kFirstStageAttempts : kStageAttempts;
    // Any reply other than "OK" ends the sequence with LinkFailed set. The remaining stages are
    // never read.
    if (ReadToken(ctx, 10, attempts) != ReplyToken::kOk) {
      st.LinkFailed = true;
      ctx.op.SetStatusText(text::kEepromInitFailed);
      return;
    }
  }

  st.CodeDownloaded = false;
  st.Block.SetOperation(kInitProgrammerStorageCode);
  // When runNested is null, storage initialisation is skipped. LinkFailed is then cleared and the
  // done text is shown whatever the nested run reported.
  if (runNested) runNested(ctx);
  st.LinkFailed = false;
  ctx.op.SetStatusText(text::kEepromInitDone);
}

}  // namespace kvl
