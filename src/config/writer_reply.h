#pragma once
// The exchange most settings share: send the command block with an operation code, then
// read the writer's two-letter answers.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "link/context.h"
#include "link/reply_token.h"

namespace kvl {

// Reads an answer of `letters` bytes into a zeroed buffer of bufferSize bytes (at most 256),
// waiting up to attempts reads for its first byte, and classifies it.
ReplyToken ReadToken(Context& ctx, std::size_t bufferSize, int attempts, std::size_t letters = 2);

// Puts code into the block, links up and reads the first answer. Empty when the link-up
// failed; the link has then shown why.
std::optional<ReplyToken> SendForReply(Context& ctx, std::uint8_t code, std::size_t bufferSize,
                                       int attempts);

// Asks whether a change is to be written into the writer's offline settings too ("写入配置
// 确认"); true for Yes.
bool AskWriteToWriter(Context& ctx, const char* question);

}  // namespace kvl
