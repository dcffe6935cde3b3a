#pragma once
// The memory view's paging (operations 50 .. 57): which 256 bytes to show, from which
// source, and the 16 x 16 grid of hexadecimal or ASCII cells, written into
// station.MemoryView for the window's list and the command line to read.
#include <array>
#include <cstdint>
#include <string>

#include "code/password_check.h"
#include "link/context.h"
#include "station/code_view_page.h"

namespace kvl {

namespace view_op {
inline constexpr std::uint8_t kOpen = 50;          // "显示内存数据"
inline constexpr std::uint8_t kSetAddress = 51;    // "设 置"
inline constexpr std::uint8_t kAscii = 52;         // "ASCII格式显示"
inline constexpr std::uint8_t kPreviousPage = 53;  // "上一页"
inline constexpr std::uint8_t kNextPage = 54;      // "下一页"
inline constexpr std::uint8_t kMemory = 55;        // "编程内存代码视图"
inline constexpr std::uint8_t kChip = 56;          // "芯片代码视图"
inline constexpr std::uint8_t kMaster = 57;        // "母片代码视图"
}  // namespace view_op

inline constexpr std::int32_t kLastDisplayAddress = 0xFFF00;

// The first opening of the view: display address 0, "00000" in the address box, the
// programmer-memory source chosen and ASCII display off.
void PrepareCodeView(Station& station, Controls& controls);

// One refresh of the view for operation code (50 .. 57): 51 takes the address box, 53 and
// 54 page back and forward, every other code shows the current page again. Reads the
// source chosen by the radios (read code 3, 16 or 22; programmer memory comes from the
// code buffer when debug mode counts) after the password check.
void CodeView(Context& ctx, std::uint8_t code, const PasswordCheck& checkPassword);

// The display address after code moves it from current, clamped to 0 .. 0xFFF00 and
// aligned down to 16 (51 is handled by the caller, which passes the box's value).
std::int32_t MoveDisplayAddress(std::int32_t current, std::uint8_t code);

// The display-address box's value: its last five characters, zero-padded, in hexadecimal;
// -1 when one of them is no hex digit.
std::int64_t ParseDisplayAddress(const std::string& boxText);

// The page's row labels from address, and its cells from the 256 bytes at page.
std::array<std::string, 16> PageLabels(std::uint32_t address);
std::array<std::array<std::string, 16>, 16> PageCells(const std::uint8_t* page, bool ascii);

// The page as plain text, as the grid shows it: a title line "ADDR" and "0" .. "F", then the
// 16 rows, each cell right-aligned in two characters. For the command line.
std::string CodeViewText(const CodeViewSnapshot& page);

// One cell: two hex digits, or in ASCII mode the character for 0x21 .. 0x7E and empty
// otherwise.
std::string CellText(std::uint8_t byte, bool ascii);

}  // namespace kvl
