// Storing the ID code settings (31): the password first, the validation, the values sent
// and the writer's two replies.
#include "config/id_code_store.h"

#include "config/id_code_texts.h"
#include "config/offline_texts.h"
#include "offline_fixture.h"
#include "station/control_ids.h"

namespace kvl::test {
namespace {

// Starts every test with ID writing enabled, valid fields, and the writer answering code 31 with
// two OKs after the link-up.
class IdCodeStoreTest : public OfflineTest {
 protected:
  IdCodeStoreTest() {
    controls.SetChecked(id::kIdEnable, true);
    controls.SetText(id::kIdRomAddress, "fc00");
    // 16777215 is 0xFFFFFF, the largest start value that fits the three bytes Field24 reads. The
    // step "123" goes out as 12 because only its first two characters are read.
    controls.SetText(id::kIdStart, "16777215");
    controls.SetText(id::kIdStep, "123");
    replies[kStoreIdSettingsCode] = "OKOK";  // received, then stored
  }
};

TEST_F(IdCodeStoreTest, SendsTheValidatedSettings) {
  op.passwordAnswers.push_back("pw");
  StoreIdSettings(ctx);
  // Code 29, the password check, goes out before the settings block.
  EXPECT_EQ(peer.Codes(), (std::vector<int>{29, 31}));
  const WireBlock sent = BlocksWithCode(31).at(0);
  EXPECT_EQ(Field24(sent, CommandBlock::kIdRomAddressAt), 0xFC00u);
  EXPECT_EQ(Field24(sent, CommandBlock::kIdStartAt), 16777215u);
  EXPECT_EQ(sent[CommandBlock::kIdStepAt], 12);
  EXPECT_NE(sent[CommandBlock::kFlagsAt] & flag_bit::kIdCodeEnabled, 0);
  EXPECT_EQ(op.statuses,
            (std::vector<std::string>{text::kStoringIdSettings, text::kIdSettingsStored}));
  EXPECT_FALSE(station.LinkFailed);
}

// Only two OK replies count as stored; a lone OK, a NO, or an OK then NO all fail and mark the
// link failed.
TEST_F(IdCodeStoreTest, RepliesOfTheWriter) {
  struct Case {
    const char* reply;
    const char* status;
  } cases[] = {
      {"OKOK", text::kIdSettingsStored},
      {"OKNO", text::kIdSettingsStoreFailed},
      {"NO", text::kIdSettingsStoreFailed},
      {"OK", text::kIdSettingsStoreFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    replies[31] = c.reply;
    // Each call consumes one password answer, so each case queues its own.
    op.passwordAnswers.push_back("pw");
    StoreIdSettings(ctx);
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.LinkFailed.load(), c.status != text::kIdSettingsStored);
  }
}

TEST_F(IdCodeStoreTest, PasswordComesFirstAndInvalidSettingsSendNothingMore) {
  controls.SetText(id::kIdStep, "0");
  StoreIdSettings(ctx);  // password dialog cancelled: not even validated
  EXPECT_TRUE(op.boxes.empty());
  EXPECT_TRUE(peer.blocks.empty());

  op.passwordAnswers.push_back("pw");
  StoreIdSettings(ctx);
  // With the password accepted, validation rejects step 0 with a box, and no block 31 follows.
  EXPECT_EQ(peer.Codes(), (std::vector<int>{29}));
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kIdStepInvalid);
  EXPECT_TRUE(station.LinkFailed);
}

// With the box clear, the fields are not validated. The block carries the station's stored ID
// values and has the enable bit cleared, even though the flags held 0xFF.
TEST_F(IdCodeStoreTest, ClearBoxSendsThePcValuesWithWritingOff) {
  controls.SetChecked(id::kIdEnable, false);
  controls.SetText(id::kIdStep, "0");  // not validated
  station.IdRomAddress = 0x1234;
  station.IdStartValue = 77;
  station.IdStep = 5;
  station.Block.SetFlags(0xFF);
  op.passwordAnswers.push_back("pw");
  StoreIdSettings(ctx);
  EXPECT_TRUE(op.boxes.empty());
  const WireBlock sent = BlocksWithCode(31).at(0);
  EXPECT_EQ(sent[CommandBlock::kFlagsAt] & flag_bit::kIdCodeEnabled, 0);
  EXPECT_EQ(Field24(sent, CommandBlock::kIdRomAddressAt), 0x1234u);
  EXPECT_EQ(Field24(sent, CommandBlock::kIdStartAt), 77u);
  EXPECT_EQ(sent[CommandBlock::kIdStepAt], 5);
  EXPECT_EQ(op.LastStatus(), text::kIdSettingsStored);
}

}  // namespace
}  // namespace kvl::test
