// Initialising the writer's programmer storage (41), on a scripted writer.
#include <gtest/gtest.h>

#include "config/programmer_storage.h"
#include "config/programmer_storage_texts.h"
#include "support/scripted_station.h"

namespace kvl::test {
namespace {

// Uses ScriptedStation as it is, with no setup of its own.
class ProgrammerStorageTest : public ::testing::Test, public ScriptedStation {};

// The range starts at 0x100, yet the sum covers 0x200 bytes of 1 from address 0, giving 0x200. The
// block is cleared before sending, Start and End go out as 0, and the range start and both flags
// are reset.
TEST_F(ProgrammerStorageTest, SumsFromZeroAndSendsStartAndEndZero) {
  for (std::uint32_t a = 0; a < 0x200; ++a) station.CodeBuffer[a] = 1;
  station.Range = {0x100, 0x1FF};
  station.MemoryRewritten = true;
  station.CodeDownloaded = true;
  station.Block.Fill(0x55);
  peer.AlwaysAnswer(ToBytes("OKOK"));

  InitProgrammerStorage(ctx);

  ASSERT_EQ(peer.blocks.size(), 1u);
  CommandBlock sent;
  sent.Bytes() = peer.blocks[0];
  EXPECT_EQ(sent.Operation(), kInitProgrammerStorageCode);
  EXPECT_EQ(sent.Start(), 0u);
  EXPECT_EQ(sent.End(), 0u);
  EXPECT_EQ(sent.Value16(), 0x200);  // 0x200 bytes of 1 from address 0
  EXPECT_EQ(sent.ChipType(), 0) << "the block was cleared";
  EXPECT_EQ(station.Range.start, 0u);
  EXPECT_FALSE(station.MemoryRewritten);
  EXPECT_FALSE(station.CodeDownloaded) << "the writer's storage is erased";
  EXPECT_EQ(op.statuses, (std::vector<std::string>{text::kInitialisingStorage,
                                                   text::kStorageInitialised}));
  EXPECT_FALSE(station.LinkFailed);
}

TEST_F(ProgrammerStorageTest, AnythingButOkFails) {
  // Neither NO nor a missing second reply counts as success.
  for (const char* reply : {"NO", ""}) {
    SCOPED_TRACE(reply);
    peer.AlwaysAnswer(ToBytes(std::string("OK") + reply));
    InitProgrammerStorage(ctx);
    EXPECT_EQ(op.LastStatus(), text::kStorageInitFailed);
    EXPECT_TRUE(station.LinkFailed);
  }
}

TEST_F(ProgrammerStorageTest, AWriterThatDoesNotTakeTheCommandLeavesTheCodeDownloaded) {
  station.CodeDownloaded = true;
  // NO in place of the link-up OK means the command never runs, so CodeDownloaded stays set.
  peer.AlwaysAnswer(ToBytes("NO"));  // locked
  InitProgrammerStorage(ctx);
  EXPECT_TRUE(station.CodeDownloaded);
  EXPECT_TRUE(station.LinkFailed);
}

}  // namespace
}  // namespace kvl::test
