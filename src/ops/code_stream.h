#pragma once
// Streaming code to the writer, shared by the download (code 2, 3-byte writes) and direct
// programming (code 40, 8-byte writes): the product code that keys the stream, the
// scrambled copy in the transmit image, and the unacknowledged stream itself.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "link/context.h"

namespace kvl {

inline constexpr std::uint8_t kReadProductCode = 42;

// Links up with code 42 and, when that worked, takes the writer's 8-byte answer (20
// attempts) as the product code: 8 zero bytes when nothing came. The outcome is not judged.
void ReadProductCode(Context& ctx);

// Copies the code buffer's start..end into the transmit image and scrambles it there: each
// byte XOR the product code byte at (distance from start) mod 8.
void ScrambleIntoTransmitImage(Station& station, std::uint32_t start, std::uint32_t end);

struct StreamStyle {
  std::size_t unit;       // bytes per write; the last write runs past the end
  bool abortable;         // honour AbortRequested before each write
  const char* stage;      // progress stage
  // The status text shown when 128 bytes or more went since the last one, given the
  // address about to be sent.
  std::function<std::string(std::uint32_t)> progressText;
};

enum class StreamResult { kSent, kAborted, kPortFailed };

// Sends the transmit image from start to end in writes of style.unit bytes. An abort shows
// "下载过程已被用户中断!"; a write the port could not complete ends the stream (the link has
// said why and set LinkFailed).
StreamResult SendStream(Context& ctx, std::uint32_t start, std::uint32_t end,
                        const StreamStyle& style);

}  // namespace kvl
