#pragma once
// Downloading the code buffer into the writer's programmer memory (code 2), and operation
// 19: the open dialog, then the download of the chosen file.
#include <cstdint>

#include "link/context.h"
#include "ops/code_stream.h"

namespace kvl {

inline constexpr std::uint8_t kDownloadCode = 2;

// Reloads the file named in the path box, then (unless in debug mode, where the range is
// only taken over) reads the product code, initialises the writer's memory, sends code 2
// with the range and the buffer checksum, streams the range scrambled, and confirms it with
// the writer's memory checksum. CodeDownloaded becomes 1 only when that matched.
void DownloadCode(Context& ctx);

// The scrambled stream of the range in 3-byte writes, abortable before each write, with a
// progress text after every 128 bytes or more.
StreamResult StreamCode(Context& ctx, std::uint32_t start, std::uint32_t end);

// Operation 19: the open dialog; when a file was chosen, its download.
void ChooseFileAndDownload(Context& ctx);

}  // namespace kvl
