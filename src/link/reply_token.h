#pragma once
// The writer's two-letter replies. A reply is read into a zero-filled buffer and compared
// together with the zero that follows it, so "OK" followed by a zero counts and a lone "O"
// does not.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kvl {

enum class ReplyToken { kOk, kNo, kVoltageFault, kTimedOut, kOther };

inline bool ReplyIs(const std::uint8_t* buffer, const char* token) {
  return std::memcmp(buffer, token, std::strlen(token) + 1) == 0;
}

inline ReplyToken ClassifyReply(const std::uint8_t* buffer) {
  if (ReplyIs(buffer, "OK")) return ReplyToken::kOk;
  if (ReplyIs(buffer, "NO")) return ReplyToken::kNo;
  if (ReplyIs(buffer, "EV")) return ReplyToken::kVoltageFault;
  if (ReplyIs(buffer, "ET")) return ReplyToken::kTimedOut;
  return ReplyToken::kOther;
}

}  // namespace kvl
