/*
 * Carries the operation password to the writer. The typed text is encoded to eight bytes, kept in
 * the station's password buffer and copied into the block's secret field. The block then goes out
 * with operation 29 to check the password or 28 to replace it. ChangePassword needs a passed check
 * first, and both paths read one two-letter reply and classify it into a token.
 */
#include "config/password.h"

#include <algorithm>

#include "config/config_texts.h"
#include "link/reply_token.h"
#include "platform/writer_text.h"

namespace kvl {
namespace {

// Puts password into the password buffer and the block's secret field.
void UsePassword(Station& station, const std::string& password) {
  station.PasswordBuffer = PasswordBytes(password);
  station.Block.SetSecret(station.PasswordBuffer);
}

// Sends code with the current block and reads the writer's two-letter answer.
std::optional<ReplyToken> SendAndReadReply(Context& ctx, std::uint8_t code) {
  ctx.station.Block.SetOperation(code);
  if (!ctx.link.LinkUp()) return std::nullopt;
  std::array<std::uint8_t, 12> reply{};
  ctx.link.ReadReply(reply.data(), reply.size(), 2, 100);
  // An empty result makes callers stop without setting LinkFailed or any status text of their own.
  if (ctx.link.PortLost()) return std::nullopt;  // the port-lost text says it all
  return ClassifyReply(reply.data());
}

}  // namespace

std::array<std::uint8_t, 8> PasswordBytes(const std::string& password) {
  // Zero-initialised, so a password shorter than 8 bytes ends in zeros. ToWriterText is given the
  // limit of 8.
  std::array<std::uint8_t, 8> bytes{};
  const std::string encoded = ToWriterText(password, bytes.size()).bytes;
  std::copy(encoded.begin(), encoded.end(), bytes.begin());
  return bytes;
}

bool CheckPassword(Context& ctx) {
  const std::optional<std::string> typed = ctx.op.AskPassword();
  // A cancelled dialog returns false without touching LinkFailed or the status text.
  if (!typed) return false;
  UsePassword(ctx.station, *typed);
  const std::optional<ReplyToken> reply = SendAndReadReply(ctx, kCheckPasswordCode);
  if (!reply) return false;
  if (*reply == ReplyToken::kOk) return true;
  ctx.station.LinkFailed = true;
  ctx.op.SetStatusText(text::kPasswordRefused);
  return false;
}

void ChangePassword(Context& ctx) {
  if (!CheckPassword(ctx)) return;
  const std::optional<std::string> chosen = ctx.op.AskNewPassword();
  if (!chosen) return;
  // The new password replaces the checked one in PasswordBuffer and in the secret field before
  // operation 28 goes out.
  UsePassword(ctx.station, *chosen);
  const std::optional<ReplyToken> reply = SendAndReadReply(ctx, kChangePasswordCode);
  if (!reply) return;
  Station& station = ctx.station;
  switch (*reply) {
    case ReplyToken::kOk:
      station.LinkFailed = false;
      ctx.op.SetStatusText(text::kPasswordChanged);
      ctx.op.MessageBox(text::kPasswordChangedNotice, text::kPasswordChangedCaption,
                        Icon::kWarning, Buttons::kOk);
      station.CodeDownloaded = false;
      station.MemoryRewritten = false;
      break;
    // A timeout gets its own status text. Every other non-"OK" token gets the general failure
    // text.
    case ReplyToken::kTimedOut:
      station.LinkFailed = true;
      ctx.op.SetStatusText(text::kPasswordTimedOut);
      break;
    default:
      station.LinkFailed = true;
      ctx.op.SetStatusText(text::kPasswordChangeFailed);
      break;
  }
}

}  // namespace kvl
