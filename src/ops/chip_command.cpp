/*
 * Runs one chip command as a single exchange. The block's operation code picks a row of status
 * texts, the link comes up, and the writer's reply token decides the outcome. LinkFailed is
 * cleared before the exchange, so only this reply sets the verdict.
 */
#include "ops/chip_command.h"

#include <array>

#include "code/code_texts.h"
#include "link/reply_token.h"
#include "ops/ops_texts.h"

namespace kvl {
namespace {

struct ChipCommandTexts {
  std::uint8_t code;
  const char* working;
  const char* done;
  const char* refused;
};

// Two codes share the SMART texts. FindTexts returns the first row with a matching code.
constexpr ChipCommandTexts kChipCommands[] = {
    {kEraseCode, text::kErasing, text::kErased, text::kEraseFailed},
    {kSmartCode, text::kSmartWorking, text::kSmartDone, text::kSmartFailed},
    {kDebugSmartCode, text::kSmartWorking, text::kSmartDone, text::kSmartFailed},
    {kReadProtectCode, text::kReadProtectWorking, text::kReadProtectDone,
     text::kReadProtectFailed},
    {kLdcProtectCode, text::kLdcProtectWorking, text::kLdcProtectDone, text::kLdcProtectFailed},
    {kHardwareProtectCode, text::kHardwareProtectWorking, text::kHardwareProtectDone,
     text::kHardwareProtectFailed},
};

const ChipCommandTexts* FindTexts(std::uint8_t code) {
  for (const ChipCommandTexts& row : kChipCommands) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

void ChipCommand(Context& ctx) {
  Station& st = ctx.station;
  const ChipCommandTexts* texts = FindTexts(st.Block.Operation());
  // An unknown code returns before any status text or state changes, so LinkFailed keeps its
  // earlier value.
  if (texts == nullptr) return;
  ctx.op.SetStatusText(texts->working);
  st.LinkFailed = false;
  // A failed link-up returns without reading a reply, and the working text stays shown.
  if (!ctx.link.LinkUp()) return;
  std::array<std::uint8_t, 32> reply{};
  ctx.link.ReadReply(reply.data(), reply.size(), 2, 100);
  switch (ClassifyReply(reply.data())) {
    case ReplyToken::kOk:
      st.LinkFailed = false;
      ctx.op.SetStatusText(texts->done);
      return;
    case ReplyToken::kNo:
      st.LinkFailed = true;
      ctx.op.SetStatusText(texts->refused);
      return;
    case ReplyToken::kVoltageFault:
      // The voltage fault is handed to ReportVoltageFault; this function does not set LinkFailed
      // itself.
      ctx.link.ReportVoltageFault();
      return;
    default:
      st.LinkFailed = true;
      ctx.op.SetStatusText(text::kOperationFailed);
      return;
  }
}

}  // namespace kvl
