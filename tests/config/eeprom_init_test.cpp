// The EEPROM initialisation: the factory block, the seven acknowledged stages with their
// attempt counts, and the nested storage initialisation at the end.
#include "config/eeprom_init.h"

#include <iterator>

#include "config/offline_texts.h"
#include "config/programmer_storage.h"
#include "offline_fixture.h"

namespace kvl::test {
namespace {

// Keeps OfflineTest's station and port but replaces the peer's answer, so the EEPROM
// initialisation block gets a scripted run of stage replies while every other block still gets a
// plain "OK".
class EepromInitTest : public OfflineTest {
 protected:
  EepromInitTest() {
    station.ProductCode = {'S', 'N', 'C', '0', '0', '0', '4', '2'};
    // The writer acknowledges each stage after `silentReads[stage]` empty reads.
    peer.answer = [this](const WireBlock& block) {
      // For the initialisation code the whole reply goes straight onto the port: the link-up "OK",
      // then, for each of the seven stages, its count of silent reads followed by its reply. The
      // empty return means the peer adds nothing more.
      if (block[CommandBlock::kOperationAt] != kEepromInitCode) return ToBytes("OK");
      port->Feed("OK");
      for (std::size_t stage = 0; stage < silentReads.size(); ++stage) {
        for (int i = 0; i < silentReads[stage]; ++i) port->FeedSilence();
        port->Feed(stageReplies[stage]);
      }
      return Bytes{};
    };
  }

  // The nested callback records the operation code its context carries. When nestedFails is set,
  // it also marks that context's link failed and sets a status text, so tests can see whether and
  // how the storage step ran.
  void Run() {
    InitialiseEeprom(ctx, [](Context& nested) {
      nestedCodes.push_back(nested.station.Block.Operation());
      if (nestedFails) {
        nested.station.LinkFailed = true;
        nested.op.SetStatusText("初始化编程存储器失败!请尝试重新初始化!");
      }
    });
  }

  std::array<int, 7> silentReads{};
  std::array<std::string, 7> stageReplies{"OK", "OK", "OK", "OK", "OK", "OK", "OK"};
  // Static because the callback in Run captures nothing and so can reach only static members;
  // SetUp clears them because they outlive each test.
  static inline std::vector<int> nestedCodes;
  static inline bool nestedFails = false;

  void SetUp() override {
    nestedCodes.clear();
    nestedFails = false;
  }
};

TEST_F(EepromInitTest, SendsTheFactoryBlockByteForByte) {
  // The expected block holds no 0x5A byte, so any byte left over from the station's block would
  // show in the comparison.
  station.Block.Fill(0x5A);
  Run();
  ASSERT_EQ(peer.blocks.size(), 1u);
  const WireBlock expected = {
      'T', 'A', 'V', 'I', 'K', 30, 2, 0, 0, 0x39, 0x08,       // signature .. flags
      0x00, 0x00, 0x00, 0x00, 0x27, 0x10,                   // counter 0 of 10000
      0x00, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x01,             // ID code at FC00 from 0, step 1
      0, 0, 0, 0, 0, 0, 0xAA, 0x00,                          // range, value
      'S', 'N', 'C', '0', '0', '0', '4', '2'};              // product code
  EXPECT_EQ(peer.blocks[0], expected);
  // FactoryBlock, given only the product code, yields the same bytes that went out.
  EXPECT_EQ(FactoryBlock(station.ProductCode).Bytes(), expected);
}

TEST_F(EepromInitTest, ShowsTheSevenStagesThenInitialisesStorage) {
  // Set so the test can show that a complete run clears it.
  station.CodeDownloaded = true;
  Run();
  std::vector<std::string> expected(std::begin(text::kEepromStages), std::end(text::kEepromStages));
  expected.push_back(text::kEepromInitDone);
  EXPECT_EQ(op.statuses, expected);
  EXPECT_EQ(nestedCodes, (std::vector<int>{kInitProgrammerStorageCode}));
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_FALSE(station.CodeDownloaded);
}

// Boundaries of the wait: stage 0 still succeeds after 499 silent reads and fails at 500, while
// stages 1 and 6 fail at 100 and stage 1 succeeds at 99.
TEST_F(EepromInitTest, StagesWaitTheirAttempts) {
  struct Case {
    std::size_t stage;
    int silentReads;
    bool done;
  } cases[] = {
      {0, 499, true}, {0, 500, false}, {1, 99, true}, {1, 100, false}, {6, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", " << c.silentReads);
    op.statuses.clear();
    nestedCodes.clear();
    // Reset every count so only the stage under test waits.
    silentReads = {};
    silentReads[c.stage] = c.silentReads;
    Run();
    EXPECT_EQ(op.LastStatus(), c.done ? text::kEepromInitDone : text::kEepromInitFailed);
    EXPECT_EQ(station.LinkFailed.load(), !c.done);
    EXPECT_EQ(nestedCodes.size(), c.done ? 1u : 0u);
    if (!c.done) {
      // The stage that failed was the last one shown before the failure.
      EXPECT_EQ(op.statuses.at(op.statuses.size() - 2), text::kEepromStages[c.stage]);
    }
  }
}

TEST_F(EepromInitTest, AStageAnsweredOtherThanOkFails) {
  stageReplies[3] = "NO";
  station.CodeDownloaded = true;
  Run();
  // Four stage texts (stages 0 to 3) and then the failure text.
  EXPECT_EQ(op.statuses.size(), 5u);
  EXPECT_EQ(op.LastStatus(), text::kEepromInitFailed);
  EXPECT_TRUE(nestedCodes.empty());
  EXPECT_TRUE(station.CodeDownloaded);  // nothing erased yet
}

TEST_F(EepromInitTest, FailingStorageInitialisationStillEndsDone) {
  nestedFails = true;
  Run();
  ASSERT_GE(op.statuses.size(), 2u);
  EXPECT_EQ(op.statuses[op.statuses.size() - 2], "初始化编程存储器失败!请尝试重新初始化!");
  // Even after the nested failure text, the outer run ends with its done text and an unfailed
  // link.
  EXPECT_EQ(op.LastStatus(), text::kEepromInitDone);
  EXPECT_FALSE(station.LinkFailed);
}

}  // namespace
}  // namespace kvl::test
