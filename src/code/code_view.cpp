/*
 * Pages the memory view through 256-byte windows and fills station.MemoryView with row labels and
 * cell texts. CodeView takes the display address from the address box for operation 51, or from
 * station.ViewAddress otherwise. It moves and aligns that address with MoveDisplayAddress, sets
 * the labels, passes the password check, and then takes the 256 bytes either from the code buffer
 * (programmer memory in debug mode) or over the link with the source's read code. The parsing,
 * labelling, cell and paging helpers are also used by callers that fill the view without a link,
 * and CodeViewText renders a snapshot as plain text.
 */
#include "code/code_view.h"

#include <algorithm>
#include <array>

#include "code/code_texts.h"
#include "code/hex_text.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// The receive buffer is twice the page size: ReadRange is given its full size, but only its first
// 256 bytes reach the grid.
constexpr std::size_t kReceiveBufferSize = 512;
constexpr std::int32_t kPageSize = 256;
constexpr std::size_t kAddressBoxChars = 99;

// Read codes of the three sources: programmer memory, the chip, the master chip.
constexpr std::array<std::uint8_t, 3> kReadCode = {3, 16, 22};

std::int64_t ReadAddressBox(const Controls& controls) {
  return ParseDisplayAddress(controls.Text(id::kViewAddress));
}

std::size_t ChosenSource(const Controls& controls) {
  if (controls.Checked(id::kViewMemory)) return 0;
  if (controls.Checked(id::kViewChip)) return 1;
  return 2;
}

}  // namespace

std::int64_t ParseDisplayAddress(const std::string& boxText) {
  const std::string text = boxText.substr(0, kAddressBoxChars);
  std::string last;
  if (!TakeLastDigits(text, 5, last) || !AllCharsIn(kHexCharacters, last)) return -1;
  return ParseDigits(last, 16);  // BEL, LF, CR and TAB pass the set but are no digits
}

std::array<std::string, 16> PageLabels(std::uint32_t address) {
  std::array<std::string, 16> labels;
  for (std::uint32_t r = 0; r < labels.size(); ++r) labels[r] = FormatHex(address + 16 * r, 5);
  return labels;
}

std::array<std::array<std::string, 16>, 16> PageCells(const std::uint8_t* page, bool ascii) {
  std::array<std::array<std::string, 16>, 16> cells;
  for (std::size_t r = 0; r < 16; ++r)
    for (std::size_t c = 0; c < 16; ++c) cells[r][c] = CellText(page[16 * r + c], ascii);
  return cells;
}

std::int32_t MoveDisplayAddress(std::int32_t current, std::uint8_t code) {
  std::int32_t d = current;
  if (code == view_op::kPreviousPage) d -= kPageSize;
  if (code == view_op::kNextPage) d += kPageSize;
  // Clamping before aligning keeps the result within 0 .. 0xFFF00. Next page from 0xFFF00 stays at
  // 0xFFF00, previous page from 0x80 gives 0, and a typed 0x12345 becomes 0x12340.
  d = std::clamp(d, 0, kLastDisplayAddress);
  return d & ~0xF;
}

std::string CellText(std::uint8_t byte, bool ascii) {
  if (!ascii) return FormatHex(byte, 2);
  // Space, control characters, DEL and bytes above 0x7E give an empty cell, so the grid shows only
  // printable characters.
  if (byte >= 0x21 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
  return std::string();
}

std::string CodeViewText(const CodeViewSnapshot& page) {
  std::string out = "ADDR ";
  for (int c = 0; c < 16; ++c) out += "  " + FormatHex(static_cast<unsigned>(c), 1);
  out += '\n';
  for (const CodeViewRow& row : page.rows) {
    out += row.label.empty() ? std::string(5, ' ') : row.label;
    for (const std::string& cell : row.cells)
      out += std::string(3 - std::min<std::size_t>(cell.size(), 2), ' ') + cell.substr(0, 2);
    out += '\n';
  }
  return out;
}

void PrepareCodeView(Station& station, Controls& controls) {
  station.ViewAddress = 0;
  controls.SetText(id::kViewAddress, "00000");
  controls.SetText(id::kCodeViewGroup, text::kViewMemoryCaption);
  controls.SetChecked(id::kViewMemory, true);
  controls.SetChecked(id::kViewChip, false);
  controls.SetChecked(id::kViewMaster, false);
  controls.SetChecked(id::kViewAscii, false);
}

void CodeView(Context& ctx, std::uint8_t code, const PasswordCheck& checkPassword) {
  Station& station = ctx.station;
  // Without a detected writer nothing changes, not even the operation recorded in the block.
  if (!station.WriterFound) return;
  station.Block.SetOperation(code);
  if (!ctx.link.LinkUp()) return;

  std::int32_t d = station.ViewAddress;
  if (code == view_op::kSetAddress) {
    const std::int64_t typed = ReadAddressBox(ctx.controls);
    if (typed < 0) {
      station.LinkFailed = true;
      ctx.op.SetStatusText(text::kViewAddressError);
      return;
    }
    d = static_cast<std::int32_t>(typed);
    // The typed value is written back unaligned here; the aligned address replaces it only once
    // the page has been read.
    ctx.controls.SetText(id::kViewAddress, FormatHex(static_cast<std::uint64_t>(d), 5));
  }
  d = MoveDisplayAddress(d, code);
  station.ViewAddress = d;
  const auto address = static_cast<std::uint32_t>(d);

  station.MemoryView.SetLabels(PageLabels(address));

  const std::size_t source = ChosenSource(ctx.controls);
  const bool ascii = ctx.controls.Checked(id::kViewAscii);
  ctx.op.SetStatusText(text::kViewLoading);
  // A failed check returns with ViewAddress and the labels already moved to the new address, while
  // the cells still show the old page.
  if (!checkPassword(ctx)) return;
  ctx.op.SetStatusText(text::kViewLoading);

  std::array<std::uint8_t, kReceiveBufferSize> page{};
  // In debug mode the buffer is copied directly from the aligned address, which is at most
  // 0xFFF00.
  if (source == 0 && ctx.controls.Counts(id::kDebugMode)) {
    std::copy_n(station.CodeBuffer.begin() + address, kPageSize, page.begin());
  } else {
    ctx.link.ReadRange(kReadCode[source], page.data(), page.size(), address,
                       address + kPageSize - 1);
    // A failed read leaves the old cells and the address box as they were, although the labels
    // already show the new address.
    if (station.LinkFailed) return;
  }

  station.MemoryView.SetCells(PageCells(page.data(), ascii));

  ctx.controls.SetText(id::kViewAddress, FormatHex(address, 5));
  ctx.op.SetStatusText(text::kViewShowing + FormatHex(address, 5) + "~" +
                       FormatHex(address + kPageSize - 1, 5));
}

}  // namespace kvl
