/*
 * Tests MainWindow's reactions over a real Panel and Station, driven through WindowFixture: Click
 * sets the button state first and then sends the click message, Send delivers other window
 * messages, and RefreshCommandBlock rebuilds station.Block from the panel. The command block cases
 * check each part the panel feeds: voltages, data and chip type, option and flag bits, counter
 * maximum and checksum. Other cases cover the memory view's two faces, the link label, the timer,
 * the abort zone, click locks and the hooks made from the window, with the fakes counting what the
 * window asks of the worker side and the toolkit.
 */
#include <gtest/gtest.h>

#include "app/option_refresh.h"
#include "app/status_line.h"
#include "app/window_hooks.h"
#include "station/control_ids.h"
#include "window_fixture.h"

namespace kvl {
namespace {

using test::WindowFixture;

// Inheriting the fixture as well puts station, panel, window and Click directly in scope of each
// test body.
class WindowLogic : public ::testing::Test, public WindowFixture {};

// One list serves both directions: OTP must disable every entry, and MTP must enable every entry
// again.
constexpr int kDisabledByOtp[] = {id::kSam,        id::kCalm,         id::kAutoLdcProtect,
                                  id::kAutoHardwareProtect, id::kEnableSmart, id::kEraseMtp,
                                  id::kHardwareProtect, id::kLdcProtect, id::kVdd33,
                                  id::kVppVcc};

// The 3.3 V, VCC, CALM and smart checks and the disabled 12 V button are set first, so the test
// can see OTP turn each of them over and then see which checks MTP leaves as OTP set them.
TEST_F(WindowLogic, OtpDisablesMtpOptionsAndForcesTheVoltages) {
  for (int id : {id::kVdd33, id::kVppVcc, id::kCalm, id::kEnableSmart}) panel.SetChecked(id, true);
  panel.SetEnabled(id::kVpp12, false);
  Click(id::kChipOtp);

  for (int id : kDisabledByOtp) EXPECT_FALSE(panel.Enabled(id)) << id;
  EXPECT_TRUE(panel.Enabled(id::kVpp12));
  EXPECT_TRUE(panel.Checked(id::kVdd50));
  EXPECT_FALSE(panel.Checked(id::kVdd33));
  EXPECT_TRUE(panel.Checked(id::kVpp12));
  EXPECT_FALSE(panel.Checked(id::kVppVcc));
  EXPECT_EQ(panel.Text(id::kVddText), "5.0");
  EXPECT_EQ(panel.Text(id::kVppText), "12.0");

  // Back to MTP: everything enabled again, every check as OTP left it.
  Click(id::kChipMtp);
  for (int id : kDisabledByOtp) EXPECT_TRUE(panel.Enabled(id)) << id;
  EXPECT_TRUE(panel.Checked(id::kVdd50));
  EXPECT_FALSE(panel.Checked(id::kVdd33));
  EXPECT_TRUE(panel.Checked(id::kCalm));
  EXPECT_TRUE(panel.Checked(id::kEnableSmart));
  EXPECT_TRUE(panel.Checked(id::kChipMtp));
  EXPECT_FALSE(panel.Checked(id::kChipOtp));
}

// From the expected values the byte is rebuilt whole: 0x80 when Vpp is VCC, plus 0x02 for 3.3 V or
// 0x01 for 5.0 V. The stale byte before each refresh (0xFF giving 0x01, 0x81 giving 0x02) shows
// none of its bits survive.
TEST_F(WindowLogic, VoltageByteFollowsVddAndVpp) {
  struct Case {
    int vdd, vpp;
    std::uint8_t before, expected;
  };
  const Case cases[] = {
      {id::kVdd33, id::kVppVcc, 0x00, 0x82},
      {id::kVdd50, id::kVpp12, 0xFF, 0x01},
      {id::kVdd33, id::kVpp12, 0x81, 0x02},
      {id::kVdd50, id::kVppVcc, 0x00, 0x81},
  };
  for (const Case& c : cases) {
    Click(c.vdd);
    Click(c.vpp);
    station.Block.SetVoltages(c.before);
    window.RefreshCommandBlock();
    EXPECT_EQ(station.Block.Voltages(), c.expected) << c.vdd << "/" << c.vpp;
  }
}

// SAM is clicked before OTP disables the group, so while OTP holds, the checked SAM is ignored and
// the byte stays CALM; MTP enables the group again and the refresh then picks SAM up.
TEST_F(WindowLogic, DataFormatByteFollowsOnlyEnabledButtons) {
  Click(id::kCalm);
  window.RefreshCommandBlock();
  EXPECT_EQ(station.Block.DataType(), kFormatCalm);

  // OTP disables the data-format group: SAM checked no longer counts, the byte stays.
  Click(id::kSam);
  Click(id::kChipOtp);
  window.RefreshCommandBlock();
  EXPECT_EQ(station.Block.DataType(), kFormatCalm);
  EXPECT_EQ(station.Block.ChipType(), kChipOtp);

  Click(id::kChipMtp);
  window.RefreshCommandBlock();
  EXPECT_EQ(station.Block.DataType(), kFormatSam);
  EXPECT_EQ(station.Block.ChipType(), kChipMtp);
}

TEST_F(WindowLogic, AutomaticStepsAndSwitches) {
  for (int id : {id::kAutoReadProtect, id::kAutoLdcProtect, id::kAutoVerify, id::kBuzzer,
                 id::kWriterLock}) {
    panel.SetChecked(id, true);
  }
  // Worked through: 0xFF keeps 0xC0, the checks add 0x01, 0x02 and 0x20, so Options becomes 0xE3.
  station.Block.SetOptions(0xFF);  // bits 6-7 are the writer's; 0-5 are rebuilt
  station.Block.SetFlags(0xE0);    // bits 5-7 kept
  window.RefreshCommandBlock();
  EXPECT_EQ(station.Block.Options(), 0xC0 | 0x01 | 0x02 | 0x20);
  EXPECT_EQ(station.Block.Flags(), 0xE0 | 0x04 | 0x08);
  EXPECT_TRUE(station.Block.HasSignature());

  // OTP drops the LDC bit; the lock, unchecked, clears its bit.
  Click(id::kChipOtp);
  panel.SetChecked(id::kWriterLock, false);
  window.RefreshCommandBlock();
  EXPECT_EQ(station.Block.Options(), 0xC0 | 0x01 | 0x20);
  EXPECT_EQ(station.Block.Flags(), 0xE0 | 0x08);
}

// Only flags 0x01 writes the maximum; 0x03, 0x00 and 0x02 leave the zero set just before, so the
// refresh needs bit 0 set and bit 1 clear.
TEST_F(WindowLogic, CounterMaximumOnlyWhileEnabledAndNotPaused) {
  struct Case {
    std::uint8_t flags;
    bool written;
  };
  for (const Case& c : {Case{0x01, true}, Case{0x03, false}, Case{0x00, false}, Case{0x02, false}}) {
    station.Block.SetCounterMaximum(0);
    station.Block.SetFlags(c.flags);
    station.CounterMaximum = 0x123456;
    window.RefreshCommandBlock();
    EXPECT_EQ(station.Block.CounterMaximum(), c.written ? 0x123456u : 0u) << int{c.flags};
  }
}

// The box is read as hex, in either case: "1A2B" gives 0x1A at byte 30 and 0x2B at byte 31,
// non-hex text gives 0xFFFF, empty text gives zero, and "0001A2B3CX" is cut to nine characters,
// 0x1A2B3C, of which the low 16 bits 0x2B3C are kept.
TEST_F(WindowLogic, ChecksumBoxTextGoesIntoBytes30And31) {
  struct Case {
    const char* text;
    std::uint8_t high, low;
  };
  const Case cases[] = {
      {"1A2B", 0x1A, 0x2B}, {"1a2b", 0x1A, 0x2B}, {"XYZ", 0xFF, 0xFF}, {"", 0x00, 0x00},
      {"0001A2B3CX", 0x2B, 0x3C},  // only nine characters count; the low 16 bits
  };
  for (const Case& c : cases) {
    panel.SetText(id::kChecksum, c.text);
    window.RefreshCommandBlock();
    EXPECT_EQ(station.Block[30], c.high) << c.text;
    EXPECT_EQ(station.Block[31], c.low) << c.text;
  }
}

// Each click toggles the check box. The third click, made while busy, enables the boxes again but
// leaves the flag as the second click cleared it.
TEST_F(WindowLogic, IdCodeSwitchFollowsItsCheckBox) {
  const int boxes[] = {id::kIdRomAddress, id::kIdStart, id::kIdStep};
  Click(id::kIdEnable);
  EXPECT_TRUE(station.Block.Flags() & flag_bit::kIdCodeEnabled);
  for (int id : boxes) EXPECT_TRUE(panel.Enabled(id));

  Click(id::kIdEnable);
  EXPECT_FALSE(station.Block.Flags() & flag_bit::kIdCodeEnabled);
  for (int id : boxes) EXPECT_FALSE(panel.Enabled(id));

  // While an operation runs the block is the worker's: only the boxes follow.
  station.BusyFlag = true;
  Click(id::kIdEnable);
  EXPECT_FALSE(station.Block.Flags() & flag_bit::kIdCodeEnabled);
  for (int id : boxes) EXPECT_TRUE(panel.Enabled(id));
}

// The query answers 1 with the status line red while LinkFailed is set and 0 with it blue
// otherwise; a control with no colour of its own gives nullopt.
TEST_F(WindowLogic, StatusColourFollowsTheLastOutcome) {
  station.LinkFailed = true;
  EXPECT_EQ(window.Send(WindowMessage::kQueryFailed, 0, 0), 1);
  EXPECT_EQ(window.TextColour(id::kStatusLine), (Rgb{255, 0, 0}));
  station.LinkFailed = false;
  EXPECT_EQ(window.Send(WindowMessage::kQueryFailed, 0, 0), 0);
  EXPECT_EQ(window.TextColour(id::kStatusLine), (Rgb{0, 0, 255}));
  EXPECT_EQ(window.TextColour(id::kChecksum), (Rgb{0, 0, 255}));
  EXPECT_EQ(window.TextColour(id::kVddGroup), (Rgb{255, 50, 50}));
  EXPECT_EQ(window.TextColour(id::kOpenFile), std::nullopt);
}

// With the line at left 4, top 2 and bottom 20, the cases bound the zone strictly: x from 5 to 143
// (4 + 140 excluded) and y from 3 to 19.
TEST_F(WindowLogic, AbortZoneIsTheLeft140PixelsOfTheLine) {
  const PixelRect line{4, 2, 580, 20};
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 10, true},  {143, 10, true},  {144, 10, false}, {300, 10, false},
      {4, 10, false},  {10, 2, false},   {10, 20, false},  {10, 19, true},
  };
  for (const Case& c : cases) EXPECT_EQ(InAbortZone(c.x, c.y, line), c.inside) << c.x << "," << c.y;

  EXPECT_EQ(window.Send(WindowMessage::kAbortRequest, 0, 0), 0);
  EXPECT_TRUE(station.AbortRequested);
}

// Both coordinates must lie strictly between zero and the given width or height, so 0, 100 and
// negative values all fail.
TEST_F(WindowLogic, ReleaseCountsOnlyStrictlyInside) {
  EXPECT_TRUE(ReleasedInside(5, 5, 100, 25));
  EXPECT_FALSE(ReleasedInside(0, 5, 100, 25));
  EXPECT_FALSE(ReleasedInside(5, 0, 100, 25));
  EXPECT_FALSE(ReleasedInside(100, 5, 100, 25));
  EXPECT_FALSE(ReleasedInside(-3, 5, 100, 25));
}

TEST_F(WindowLogic, MemoryFaceHidesTheOperationFaceAndBackRestoresIt) {
  const int operationFace[] = {id::kAuxiliaryGroup, id::kPortGroup, id::kChipTypeGroup,
                               id::kVddGroup, id::kDataTypeGroup, id::kProgrammingSystemGroup,
                               id::kControlDataGroup, id::kOperationsGroup, id::kFilesGroup,
                               id::kVppGroup, id::kLinkLabel, id::kExit};
  const int memoryFace[] = {id::kCodeViewGroup, id::kCodeViewList, id::kBack};
  const int bothFaces[] = {id::kStatusGroup, id::kCounterGroup, id::kIdCodeGroup};
  // The code view is hidden and a writer marked found first, since without a writer Show Memory
  // does nothing.
  window.ShowCodeView(false);
  station.WriterFound = true;

  Click(id::kShowMemory);
  for (int id : operationFace) EXPECT_FALSE(Shown(panel, id)) << id;
  // Shown also looks at the enclosing group, so a button inside a hidden group counts as hidden.
  EXPECT_FALSE(Shown(panel, id::kVpp12));  // inside a hidden group
  for (int id : memoryFace) EXPECT_TRUE(Shown(panel, id)) << id;
  for (int id : bothFaces) EXPECT_TRUE(Shown(panel, id)) << id;

  Click(id::kBack);
  for (int id : operationFace) EXPECT_TRUE(Shown(panel, id)) << id;
  for (int id : memoryFace) EXPECT_FALSE(Shown(panel, id)) << id;
  for (int id : bothFaces) EXPECT_TRUE(Shown(panel, id)) << id;
  EXPECT_EQ(op.LastStatus(), "请选择编程操作");
}

// The first opening builds the grid (an ADDR column 45 wide and sixteen hex columns 26 wide, 16
// rows), resets the view address to 0 shown as five digits, selects memory over ASCII and starts
// operation 50. The second opening keeps the address 0x300 but starts operation 50 again.
TEST_F(WindowLogic, FirstOpeningSetsUpTheGridOnce) {
  station.WriterFound = true;
  station.ViewAddress = 0x300;
  panel.SetChecked(id::kViewAscii, true);
  Click(id::kShowMemory);

  const ListViewSetup grid = panel.ListView(id::kCodeViewList);
  ASSERT_EQ(grid.columns.size(), 17u);
  EXPECT_EQ(grid.columns[0], (ListColumn{"ADDR", 45, true}));
  EXPECT_EQ(grid.columns[1], (ListColumn{"0", 26, true}));
  EXPECT_EQ(grid.columns[16], (ListColumn{"F", 26, true}));
  EXPECT_TRUE(grid.gridLines && grid.trackSelect && grid.fullRowSelect);
  EXPECT_EQ(grid.rows, 16);
  EXPECT_EQ(station.ViewAddress, 0);
  EXPECT_EQ(panel.Text(id::kViewAddress), "00000");
  EXPECT_TRUE(panel.Checked(id::kViewMemory));
  EXPECT_FALSE(panel.Checked(id::kViewAscii));
  EXPECT_TRUE(window.ViewPrepared());
  EXPECT_EQ(starter.codes, (std::vector<int>{50}));

  // The second opening keeps the view's state.
  Click(id::kBack);
  station.ViewAddress = 0x300;
  Click(id::kShowMemory);
  EXPECT_EQ(station.ViewAddress, 0x300);
  EXPECT_EQ(starter.codes, (std::vector<int>{50, 50}));
}

// Column 0 holds the row label and columns 1 to 16 the cells, so cell (1, 1) is cells[1][0] = 16
// and cell (15, 16) is cells[15][15] = 255; the grid follows data set after it was opened.
TEST_F(WindowLogic, GridMirrorsTheMemoryViewPage) {
  station.WriterFound = true;
  Click(id::kShowMemory);
  std::array<std::string, 16> labels;
  std::array<std::array<std::string, 16>, 16> cells;
  for (int r = 0; r < 16; ++r) {
    labels[r] = "0" + std::to_string(r);
    for (int c = 0; c < 16; ++c) cells[r][c] = std::to_string(r * 16 + c);
  }
  station.MemoryView.SetLabels(labels);
  station.MemoryView.SetCells(cells);
  EXPECT_EQ(panel.ListCell(id::kCodeViewList, 0, 0), "00");
  EXPECT_EQ(panel.ListCell(id::kCodeViewList, 15, 0), "015");
  EXPECT_EQ(panel.ListCell(id::kCodeViewList, 1, 1), "16");
  EXPECT_EQ(panel.ListCell(id::kCodeViewList, 15, 16), "255");
}

TEST_F(WindowLogic, ShowMemoryWithoutAWriterDoesNothing) {
  window.ShowCodeView(false);
  Click(id::kShowMemory);
  EXPECT_TRUE(starter.codes.empty());
  EXPECT_TRUE(panel.Visible(id::kOperationsGroup));
  EXPECT_FALSE(window.ViewPrepared());
}

// The last argument of the release tells inside (1) from outside (0). A release with no press
// answers 0; after a press any release answers 1 and restores the blue colour, and only one inside
// opens the link and clears the pressed state.
TEST_F(WindowLogic, LinkLabelOpensOnlyOnAPressReleasedInside) {
  EXPECT_EQ(window.Send(WindowMessage::kLinkRelease, 0, 1), 0);  // no press recorded

  window.Send(WindowMessage::kLinkPress, 0, 0);
  EXPECT_EQ(window.TextColour(id::kLinkLabel), (Rgb{255, 0, 0}));
  EXPECT_EQ(window.Send(WindowMessage::kLinkRelease, 0, 0), 1);  // released outside
  EXPECT_EQ(frontEnd.linksOpened, 0);
  EXPECT_EQ(window.TextColour(id::kLinkLabel), (Rgb{0, 0, 255}));

  window.Send(WindowMessage::kLinkPress, 0, 0);
  EXPECT_EQ(window.Send(WindowMessage::kLinkRelease, 0, 1), 1);
  EXPECT_EQ(frontEnd.linksOpened, 1);
  EXPECT_FALSE(window.LinkLabelPressed());
}

// The timer id does not matter: 501 and 0 both start the listener while idle, and a busy station
// gets the wait cursor instead.
TEST_F(WindowLogic, TimerStartsTheListenerOnlyWhileIdle) {
  window.OnTimer(501);
  window.OnTimer(0);
  EXPECT_EQ(starter.listenerRuns, 2);
  EXPECT_FALSE(window.WaitCursor());

  station.BusyFlag = true;
  window.OnTimer(501);
  EXPECT_EQ(starter.listenerRuns, 2);
  EXPECT_TRUE(window.WaitCursor());
}

TEST_F(WindowLogic, ExitEscapeAndCloseBoxEndTheWindow) {
  window.OnCancel();
  Click(id::kExit);
  EXPECT_EQ(frontEnd.closes, 2);
}

// The lock covers the three view choice buttons but not Master or AutoProgram. Enter carries the
// button in the first argument and its group in the second.
TEST_F(WindowLogic, CodeViewClickLocks) {
  window.SetCodeViewClickLock(true);
  for (int id : {id::kViewMemory, id::kViewChip, id::kViewAscii}) EXPECT_TRUE(window.ClickLocked(id));
  EXPECT_FALSE(window.ClickLocked(id::kViewMaster));
  EXPECT_FALSE(window.ClickLocked(id::kAutoProgram));
  window.SetCodeViewClickLock(false);
  EXPECT_FALSE(window.ClickLocked(id::kViewMemory));

  // Enter on a choice button locks that button alone until the next unlock.
  window.Send(WindowMessage::kEnterKey, id::kViewChip, id::kCodeViewGroup);
  EXPECT_TRUE(window.ClickLocked(id::kViewChip));
  EXPECT_FALSE(window.ClickLocked(id::kViewMemory));
  window.SetCodeViewClickLock(false);
  EXPECT_FALSE(window.ClickLocked(id::kViewChip));
}

// Each hook reaches this window: the checksum text "1A2B" lands as 0x1A2B in Value16, and choosing
// OTP through the hook disables the 3.3 V button as a click would.
TEST_F(WindowLogic, HooksLeadToThisWindow) {
  const WindowHooks hooks = MakeWindowHooks(window);
  panel.SetText(id::kChecksum, "1A2B");
  hooks.RefreshCommandBlock();
  EXPECT_EQ(station.Block.Value16(), 0x1A2B);
  hooks.UpdateCursor();
  EXPECT_EQ(frontEnd.cursorUpdates, 1);
  hooks.LockCodeViewClicks(true);
  EXPECT_TRUE(window.ClickLocked(id::kViewAscii));
  hooks.SelectChipType(id::kChipOtp);
  EXPECT_FALSE(panel.Enabled(id::kVdd33));
}

}  // namespace
}  // namespace kvl
