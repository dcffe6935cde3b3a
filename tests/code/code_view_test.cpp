// The memory view's paging: display address rules, sources, cells and texts.
#include <gmock/gmock.h>

#include "code/code_texts.h"
#include "code/code_view.h"
#include "code_fixture.h"

namespace kvl::test {
namespace {

using ::testing::ElementsAre;

// Each memory gets a different byte at 0x120, so the cell shown tells which read code was used.
class CodeViewTest : public CodeTest {
 protected:
  CodeViewTest() {
    PrepareCodeView(ctx.station, ctx.controls);
    memories[3][0x120] = 0xA5;
    memories[16][0x120] = 0x16;
    memories[22][0x120] = 0x22;
  }
  void View(std::uint8_t code) { CodeView(ctx, code, checkPassword); }
  void StartAt(std::int32_t d) { station.ViewAddress = d; }
  std::int32_t D() const { return station.ViewAddress; }
  // The read code of the last ranged read, or 0.
  int LastReadCode() const {
    // Scans from the newest block backwards, since the view sends other command blocks besides its
    // read.
    for (auto it = peer.blocks.rbegin(); it != peer.blocks.rend(); ++it) {
      const int code = (*it)[CommandBlock::kOperationAt];
      if (code == 3 || code == 16 || code == 22) return code;
    }
    return 0;
  }
};

// The display address is aligned down to a multiple of 0x100 and clamped to 0xFFF00, so a page
// never runs past 0xFFFFF. Only the last five typed hex digits count: 7654321 keeps 54321, which
// aligns to 0x54320.
TEST_F(CodeViewTest, DisplayAddressRules) {
  struct Case {
    const char* name;
    std::int32_t before;
    const char* box;  // typed into the address box (for 51)
    std::uint8_t code;
    std::int32_t after;
    const char* range;  // the status text's tail
  } cases[] = {
      {"123 aligns down", 0, "123", view_op::kSetAddress, 0x120, "00120~0021F"},
      {"FFFFF clamps", 0, "FFFFF", view_op::kSetAddress, 0xFFF00, "FFF00~FFFFF"},
      {"next page at the top stays", 0xFFF00, "", view_op::kNextPage, 0xFFF00, "FFF00~FFFFF"},
      {"previous page at 0 stays", 0, "", view_op::kPreviousPage, 0, "00000~000FF"},
      {"empty box reads as 0", 0x300, "", view_op::kSetAddress, 0, "00000~000FF"},
      {"last five digits", 0, "7654321", view_op::kSetAddress, 0x54320, "54320~5441F"},
      {"next page", 0x100, "", view_op::kNextPage, 0x200, "00200~002FF"},
      {"refresh keeps D", 0x100, "", view_op::kAscii, 0x100, "00100~001FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAt(c.before);
    controls.SetText(id::kViewAddress, c.box);
    View(c.code);
    ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
    EXPECT_EQ(D(), c.after);
    EXPECT_EQ(op.LastStatus(), std::string(text::kViewShowing) + c.range);
    // The box is rewritten with the page's start address, which is the first five characters of
    // the expected range.
    EXPECT_EQ(controls.Text(id::kViewAddress), std::string(c.range).substr(0, 5));
  }
}

// Rows hold 16 bytes each, so the 16th row of the page at 0x120 is labelled 0x120 + 15 × 16 =
// 0x210.
TEST_F(CodeViewTest, RowsShowTheirAddressesAndTheBytes) {
  controls.SetText(id::kViewAddress, "123");
  View(view_op::kSetAddress);
  const CodeViewSnapshot page = station.MemoryView.Snapshot();
  EXPECT_EQ(page.rows[0].label, "00120");
  EXPECT_EQ(page.rows[15].label, "00210");
  EXPECT_EQ(page.rows[0].cells[0], "A5");
  EXPECT_EQ(page.rows[0].cells[1], "FF");
  const std::string grid = CodeViewText(page);
  EXPECT_EQ(grid.substr(0, grid.find('\n')), "ADDR   0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
  EXPECT_NE(grid.find("\n00120 A5 FF FF"), std::string::npos);
}

// A non-hex digit fails before any read: D is unchanged and the page was never filled, so its
// labels are still empty.
TEST_F(CodeViewTest, BadAddressKeepsThePage) {
  StartAt(0x100);
  controls.SetText(id::kViewAddress, "12G45");
  View(view_op::kSetAddress);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::kViewAddressError);
  EXPECT_EQ(D(), 0x100);
  EXPECT_EQ(station.MemoryView.Snapshot().rows[0].label, "");
}

// Only 0x21 through 0x7E appear as characters; space, DEL and 0xFF give empty cells.
TEST_F(CodeViewTest, AsciiCellsShowPrintableCharactersOnly) {
  memories[3][0] = 0x41;
  memories[3][1] = 0x20;
  memories[3][2] = 0x7F;
  memories[3][3] = 0xFF;
  memories[3][4] = 0x21;
  memories[3][5] = 0x7E;
  controls.SetChecked(id::kViewAscii, true);
  View(view_op::kAscii);
  const CodeViewSnapshot page = station.MemoryView.Snapshot();
  const auto& cells = page.rows[0].cells;
  EXPECT_THAT(std::vector<std::string>(cells.begin(), cells.begin() + 6),
              ElementsAre("A", "", "", "", "!", "~"));
}

// The first block sent is the view operation code itself, and a read code follows only when a read
// is needed. In debug mode the memory view shows the local code buffer (0xBB) and sends no read,
// while the chip view still reads from the writer.
TEST_F(CodeViewTest, EachSourceSendsItsReadCode) {
  StartAt(0x120);
  struct Case {
    int radio;
    std::uint8_t code;
    bool debugMode;
    int readCode;     // 0: no read from the writer
    const char* cell;
  } cases[] = {
      {id::kViewMemory, view_op::kMemory, false, 3, "A5"},
      {id::kViewChip, view_op::kChip, false, 16, "16"},
      {id::kViewMaster, view_op::kMaster, false, 22, "22"},
      {id::kViewChip, view_op::kChip, true, 16, "16"},
      {id::kViewMemory, view_op::kMemory, true, 0, "BB"},
  };
  station.CodeBuffer[0x120] = 0xBB;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readCode);
    for (int radio : {id::kViewMemory, id::kViewChip, id::kViewMaster}) controls.SetChecked(radio, radio == c.radio);
    controls.SetChecked(id::kDebugMode, c.debugMode);
    peer.blocks.clear();
    View(c.code);
    ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
    EXPECT_EQ(peer.blocks.front()[CommandBlock::kOperationAt], c.code);
    EXPECT_EQ(LastReadCode(), c.readCode);
    if (c.readCode != 0) {
      EXPECT_EQ(CommandBlockField(peer.blocks.back(), CommandBlock::kStartAt), 0x120u);
      EXPECT_EQ(CommandBlockField(peer.blocks.back(), CommandBlock::kEndAt), 0x21Fu);
    }
    EXPECT_EQ(station.MemoryView.Snapshot().rows[0].cells[0], c.cell);
  }
}

// When the password check fails, the page still moves to 0x100 and its labels follow, but the
// cells keep the previous page's values. The read seen is the one from the earlier open, since the
// blocks were not cleared.
TEST_F(CodeViewTest, RefusedPasswordShowsNewLabelsButKeepsCells) {
  View(view_op::kOpen);
  ASSERT_EQ(station.MemoryView.Snapshot().rows[0].cells[0], "FF");
  passwordAccepted = false;
  View(view_op::kNextPage);
  const CodeViewSnapshot page = station.MemoryView.Snapshot();
  EXPECT_EQ(page.rows[0].label, "00100");
  EXPECT_EQ(page.rows[0].cells[0], "FF");
  EXPECT_EQ(LastReadCode(), 3);
  EXPECT_EQ(peer.blocks.back()[CommandBlock::kOperationAt], view_op::kNextPage);
}

// Without a writer the view sends no block and sets no status.
TEST_F(CodeViewTest, NothingHappensWithoutAWriter) {
  station.WriterFound = false;
  View(view_op::kOpen);
  EXPECT_TRUE(peer.blocks.empty());
  EXPECT_TRUE(op.statuses.empty());
}

}  // namespace
}  // namespace kvl::test
