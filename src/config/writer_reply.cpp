/*
 * Helpers for the writer's short replies. ReadToken reads into a local 256-byte buffer and
 * classifies the reply. SendForReply sets the operation, links up and reads one token.
 * AskWriteToWriter asks the yes/no question about writing a change into the writer.
 */
#include "config/writer_reply.h"

#include <algorithm>
#include <array>

#include "config/offline_texts.h"

namespace kvl {

ReplyToken ReadToken(Context& ctx, std::size_t bufferSize, int attempts, std::size_t letters) {
  std::array<std::uint8_t, 256> buffer{};
  // bufferSize is clamped to 256, so a larger request never exceeds the local buffer.
  ctx.link.ReadReply(buffer.data(), std::min(bufferSize, buffer.size()), letters, attempts);
  return ClassifyReply(buffer.data());
}

std::optional<ReplyToken> SendForReply(Context& ctx, std::uint8_t code, std::size_t bufferSize,
                                       int attempts) {
  ctx.station.Block.SetOperation(code);
  if (!ctx.link.LinkUp()) return std::nullopt;
  const ReplyToken reply = ReadToken(ctx, bufferSize, attempts);
  if (ctx.link.PortLost()) return std::nullopt;  // the port-lost text says it all
  return reply;
}

bool AskWriteToWriter(Context& ctx, const char* question) {
  return ctx.op.MessageBox(question, text::kWriteConfigCaption, Icon::kQuestion,
                           Buttons::kYesNo) == Answer::kYes;
}

}  // namespace kvl
