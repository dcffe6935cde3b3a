// Operation 15: the records it writes, the pages it reads, the abort and the failures.
#include <gmock/gmock.h>

#include <numeric>

#include "code/code_texts.h"
#include "code/hex_saver.h"
#include "link/link_texts.h"
#include "code_fixture.h"

namespace kvl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class SaveTest : public CodeTest {
 protected:
  SaveTest() {
    // std::iota on std::uint8_t wraps at 256, so every programmer byte equals the low byte of its
    // address (address 0x10 holds 0x10, address 0x110 holds 0x10 again), which is what lets the
    // expected records below be written out by hand.
    std::iota(memories[3].begin(), memories[3].begin() + 0x2000, std::uint8_t{0});
    // Covers the first save of each test; tests that save more than once push another answer
    // before each further save.
    op.saveAnswers.push_back(PathOf("out.hex"));
  }
  // Save sets the range, runs the operation and hands back whatever out.hex then holds, so a
  // failed save returns the file as it was before.
  std::string Save(std::uint32_t start, std::uint32_t end) {
    station.Range = {start, end};
    SaveMemoryAsHex(ctx, checkPassword);
    return ReadFile(PathOf("out.hex"));
  }
  // The (start, end) of every ranged read of programmer memory.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Reads() const {
    // Only blocks whose operation byte is 3 count as reads; the pairs accumulate over every save
    // in a test because peer.blocks is never cleared here.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;
    for (const auto& b : peer.blocks)
      if (b[CommandBlock::kOperationAt] == 3)
        reads.emplace_back(CommandBlockField(b, CommandBlock::kStartAt),
                           CommandBlockField(b, CommandBlock::kEndAt));
    return reads;
  }
  // Splits on CRLF only; a final CRLF yields no empty last line, and text after the last CRLF
  // still becomes a line, e.g. "a\r\nb\r\n" gives {"a", "b"}.
  static std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < file.size();) {
      std::size_t crlf = file.find("\r\n", at);
      if (crlf == std::string::npos) crlf = file.size();
      lines.push_back(file.substr(at, crlf - at));
      at = crlf + 2;
    }
    return lines;
  }
};

TEST_F(SaveTest, WritesDataRecordsOnlyWithCrLf) {
  EXPECT_EQ(Save(0x0000, 0x001F),
            ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
            ":10001000101112131415161718191A1B1C1D1E1F68\r\n");
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::kSaveSucceeded + PathOf("out.hex"));
  EXPECT_EQ(op.saveFilters.back(), text::kSaveFileFilter);
}

TEST_F(SaveTest, RecordsStopAtSixteenByteBoundaries) {
  struct Case {
    std::uint32_t start, end;
    std::vector<std::string> heads;  // the first 9 characters of each line
  } cases[] = {
      {0x0005, 0x0014, {":0B000500", ":05001000"}},
      {0x0007, 0x0007, {":01000700"}},
      {0x00F0, 0x0110, {":1000F000", ":10010000", ":01011000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    op.saveAnswers.push_back(PathOf("out.hex"));
    std::vector<std::string> heads;
    // The first 9 characters are the colon, byte count, address and record type.
    for (const auto& line : Lines(Save(c.start, c.end))) heads.push_back(line.substr(0, 9));
    EXPECT_EQ(heads, c.heads);
  }
}

TEST_F(SaveTest, ReadsOnePageAtATime) {
  Save(0x00F0, 0x0110);
  // A range crossing 0x0100 is read as two pages that split at the boundary.
  EXPECT_THAT(Reads(), ElementsAre(Pair(0x00F0u, 0x00FFu), Pair(0x0100u, 0x0110u)));
  op.saveAnswers.push_back(PathOf("out.hex"));
  const auto lines = Lines(Save(0x0000, 0x0FFF));
  // The two earlier reads stay counted, and 0x0000 to 0x0FFF is 16 pages of 256 bytes, written as
  // 4096 / 16 = 256 records.
  EXPECT_EQ(Reads().size(), 2u + 16u);
  EXPECT_EQ(lines.size(), 256u);
}

TEST_F(SaveTest, DebugModeSavesTheBufferWithoutReading) {
  controls.SetChecked(id::kDebugMode, true);
  station.CodeBuffer[0x10] = 0xAB;
  const auto lines = Lines(Save(0x0010, 0x0010));
  // The byte comes from the code buffer, not programmer memory: 0x01 + 0x10 + 0xAB = 0xBC, and
  // 0x100 - 0xBC = 0x44.
  EXPECT_THAT(lines, ElementsAre(":01001000AB44"));
  EXPECT_TRUE(Reads().empty());
}

TEST_F(SaveTest, AbortStopsBeforeTheNextPage) {
  // Keeps the fixture's reply function so the wrapper can still answer each block.
  auto writer = peer.answer;
  peer.answer = [&](const WireBlock& block) {
    station.AbortRequested = true;  // the double-click lands while the first page is read
    return writer(block);
  };
  // If this earlier flag survived into the save, no page would be read at all, so exactly one read
  // shows the flag was cleared at the start and honoured only after the first page.
  station.AbortRequested = true;  // a stale request from before the save is cleared
  Save(0x0000, 0x02FF);
  EXPECT_EQ(op.LastStatus(), text::kUserAborted);
  EXPECT_EQ(Reads().size(), 1u);
}

// Every way a save can end early leaves an earlier file as it was and no temporary file.
TEST_F(SaveTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  enum How { kWrongSum, kPortLost, kAbort };
  struct Case {
    const char* name;
    std::uint32_t failAt;  // the page whose read goes wrong
    How how;
    std::string status;
  } cases[] = {
      {"writer fault on the first page", 0x000, kWrongSum, text::kSaveFailed},
      {"writer fault on a later page", 0x200, kWrongSum, text::kSaveFailed},
      {"port lost on a later page", 0x100, kPortLost, text::PortLost("COM1")},
      {"abort", 0x100, kAbort, text::kUserAborted},
  };
  const std::string old = ":0400000001020304F2\r\n";
  // The lambda below captures the loop variable by reference and is replaced every pass, so each
  // case fails the read at its own page.
  auto writer = peer.answer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("out.hex", old);
    // The port-lost case leaves the device gone, so each pass starts with it back.
    port->deviceGone = false;
    peer.answer = [&](const WireBlock& block) {
      Bytes reply = writer(block);
      if (block[CommandBlock::kOperationAt] == 3 &&
          CommandBlockField(block, CommandBlock::kStartAt) == c.failAt) {
        // Flips the lowest bit of the reply's last byte.
        if (c.how == kWrongSum) reply.back() ^= 1;
        if (c.how == kPortLost) port->deviceGone = true;
        if (c.how == kAbort) station.AbortRequested = true;
      }
      return reply;
    };
    op.saveAnswers.push_back(PathOf("out.hex"));
    EXPECT_EQ(Save(0x0000, 0x02FF), old);
    // Only an abort may end the save without marking the link failed.
    EXPECT_TRUE(c.how == kAbort || station.LinkFailed);
    EXPECT_EQ(op.LastStatus(), c.status);
    // The directory should hold out.hex alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file";
  }
}

TEST_F(SaveTest, NothingIsWrittenWithoutPasswordDialogOrFile) {
  // A refused password must end the operation before the save dialog opens, so no filter is
  // recorded.
  passwordAccepted = false;
  Save(0, 0x1F);
  EXPECT_TRUE(op.saveFilters.empty());
  passwordAccepted = true;
  // A cancelled save dialog creates no file and sends no block to the writer.
  op.saveAnswers = {std::nullopt};
  Save(0, 0x1F);
  EXPECT_FALSE(std::filesystem::exists(PathOf("out.hex")));
  EXPECT_TRUE(peer.blocks.empty());
  op.saveAnswers = {PathOf("no/such/dir/out.hex")};
  // Called directly because Save would read back the fixed out.hex path rather than the one chosen
  // here.
  station.Range = {0, 0x1F};
  SaveMemoryAsHex(ctx, checkPassword);
  EXPECT_EQ(op.LastStatus(), text::kSaveCreateFailed);
}

}  // namespace
}  // namespace kvl::test
