/*
 * Downloads the code buffer into the writer: reloads the file, reads the product code, initialises
 * memory, sends code 2 with the range and buffer checksum, streams the scrambled range, then
 * confirms it through ProgrammerChecksum. Debug mode skips all writer traffic.
 */
#include "ops/download.h"

#include <string>

#include "code/address_range.h"
#include "code/code_loader.h"
#include "code/hex_text.h"
#include "config/code_operations.h"
#include "ops/chip_checks.h"
#include "ops/debug_mode.h"
#include "ops/ops_texts.h"
#include "ops/programmer_memory.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// The range boxes show what was downloaded: the start as "0000", the end in hex.
void ShowDownloadedRange(Context& ctx) {
  ctx.controls.SetText(id::kStartAddress, "0000");
  ctx.controls.SetText(id::kEndAddress, FormatHex(ctx.station.Range.end, 4));
}

}  // namespace

StreamResult StreamCode(Context& ctx, std::uint32_t start, std::uint32_t end) {
  Station& st = ctx.station;
  // Both flags are cleared so that a previous failure or abort cannot end this stream early.
  st.LinkFailed = false;
  st.AbortRequested = false;
  // SendStream sends from the transmit image, so the range is scrambled into it first.
  ScrambleIntoTransmitImage(st, start, end);
  // The stream uses 3-byte writes, can be aborted, and shows the address being sent as five hex
  // digits.
  const StreamStyle style{3, true, "download", [](std::uint32_t a) {
                            return text::kDownloadSending + FormatHex(a, 5);
                          }};
  return SendStream(ctx, start, end, style);
}

void DownloadCode(Context& ctx) {
  Station& st = ctx.station;
  st.LinkFailed = false;
  LoadCodeFile(ctx);
  // LoadCodeFile signals a failed load through LinkFailed.
  if (st.LinkFailed) return;
  st.MemoryRewritten = false;

  // In debug mode the range is simply taken as checked and downloaded, and only the checksum
  // display runs.
  if (DebugMode(ctx)) {
    st.CheckedRange = st.Range;
    st.CodeDownloaded = true;
    ShowDownloadedRange(ctx);
    ProgrammerChecksum(ctx);
    return;
  }

  // Its result is not judged; a missing answer leaves a zero key for the scramble.
  ReadProductCode(ctx);
  if (!InitProgrammerMemory(ctx, text::kInitMemoryFailedRetryDownload)) return;
  ctx.op.SetStatusText(text::kMemoryInitialised);
  ctx.link.Pause(200);

  const AddressRange range = st.Range;
  st.Block.SetStart(range.start);
  st.Block.SetEnd(range.end);
  st.Block.SetValue16(BufferChecksum(st.CodeBuffer, range.start, range.end));
  st.Block.SetOperation(kDownloadCode);
  if (!ctx.link.LinkUp()) {
    st.LinkFailed = true;
    // A status text is shown only when the port is still there.
    if (!ctx.link.PortLost()) ctx.op.SetStatusText(text::kDownloadNoAnswer);
    return;
  }
  // An abort or a port failure returns before the range boxes are updated.
  if (StreamCode(ctx, range.start, range.end) != StreamResult::kSent) return;

  ctx.link.Pause(200);
  ShowDownloadedRange(ctx);
  ProgrammerChecksum(ctx);
  // ProgrammerChecksum sets LinkFailed on a mismatch, which keeps the code from counting as
  // downloaded.
  if (!st.LinkFailed) st.CodeDownloaded = true;
}

void ChooseFileAndDownload(Context& ctx) {
  if (ChooseCodeFile(ctx)) DownloadCode(ctx);
}

}  // namespace kvl
