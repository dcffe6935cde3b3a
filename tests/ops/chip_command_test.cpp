// Erase, SMART and the protections: the writer's verdict and the texts of each command, on a
// scripted writer; and what the virtual writer's chip makes of them.
#include <gtest/gtest.h>

#include "code/code_texts.h"
#include "link/link_texts.h"
#include "ops/chip_command.h"
#include "ops/ops_sim_fixture.h"
#include "ops/ops_texts.h"
#include "ops/run_operation.h"
#include "support/block_peer.h"
#include "support/scripted_station.h"

namespace kvl {
namespace {

using test::Bytes;
using test::ToBytes;

class ChipCommandTest : public ::testing::Test, public test::ScriptedStation {
 protected:
  // Sends code with the writer answering the link-up "OK" and then verdict.
  void Send(std::uint8_t code, const std::string& verdict) {
    // Every read is answered from this one script: "OK" for the link-up, then the verdict.
    peer.AlwaysAnswer(ToBytes("OK" + verdict));
    // Cleared so the statuses of one send can be compared whole.
    op.statuses.clear();
    op.boxes.clear();
    station.Block.SetOperation(code);
    RunOperation(ctx);
  }
};

TEST_F(ChipCommandTest, EachCommandShowsItsWorkingTextThenItsVerdict) {
  struct Case {
    std::uint8_t code;
    const char* working;
    const char* ok;
    const char* no;
  };
  const Case cases[] = {
      {7, "正在擦除MTP,请稍候......", "芯片已擦除!", "擦除芯片失败!"},
      {10, "使能芯片SMART系统,请稍候....", "芯片SMART系统已使能!", "使能芯片SMART系统失败!"},
      {43, "使能芯片SMART系统,请稍候....", "芯片SMART系统已使能!", "使能芯片SMART系统失败!"},
      {11, "正在使能芯片读保护,请稍候......", "芯片读保护已使能!", "使能芯片读保护失败!"},
      {12, "正在使能芯片LDC保护,请稍候......", "芯片LDC保护已使能!", "使能芯片LDC保护失败!"},
      {13, "正在使能硬件写保护,请稍候......", "芯片硬件写保护成功!", "使能芯片硬件写保护失败!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.code});
    Send(c.code, "OK");
    EXPECT_EQ(op.statuses, (std::vector<std::string>{c.working, c.ok}));
    EXPECT_FALSE(station.LinkFailed);
    // The last block the peer received carries the command's code in its operation field.
    EXPECT_EQ(peer.blocks.back()[CommandBlock::kOperationAt], c.code);

    Send(c.code, "NO");
    EXPECT_EQ(op.LastStatus(), c.no);
    EXPECT_TRUE(station.LinkFailed);

    // "EV" is the voltage verdict: a box with the voltage caption, and a failure.
    Send(c.code, "EV");
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].caption, text::kVoltageFaultCaption);
    EXPECT_EQ(op.LastStatus(), text::kVoltageFaultStatus);
    EXPECT_TRUE(station.LinkFailed);
  }
}

TEST_F(ChipCommandTest, NoVerdictOrAnUnknownOneIsOperationFailed) {
  // An empty, truncated or unknown verdict all give the generic failure text.
  for (const std::string verdict : {"", "O", "OX", "ET"}) {
    SCOPED_TRACE(verdict);
    Send(kReadProtectCode, verdict);
    EXPECT_EQ(op.LastStatus(), text::kOperationFailed);
    EXPECT_TRUE(station.LinkFailed);
  }
}

TEST_F(ChipCommandTest, ALockedWriterRefusesTheLinkWithItsOwnText) {
  // "NO" at the link-up itself, before any verdict, gives the locked text, not the command's
  // failure text.
  peer.AlwaysAnswer(ToBytes("NO"));
  station.Block.SetOperation(kEraseCode);
  RunOperation(ctx);
  EXPECT_EQ(op.LastStatus(), text::kWriterLocked);
  EXPECT_TRUE(station.LinkFailed);
}

class ChipCommandSimTest : public test::OpsSimTest {};

TEST_F(ChipCommandSimTest, TheChipDecidesWhatItTakes) {
  // An OTP chip refuses erase and hardware protection but takes read protection.
  writer.InsertChip(ChipKind::kOtp);
  Run(kEraseCode);
  EXPECT_EQ(op.LastStatus(), text::kEraseFailed);
  Run(kHardwareProtectCode);
  EXPECT_EQ(op.LastStatus(), text::kHardwareProtectFailed);
  Run(kReadProtectCode);
  EXPECT_EQ(op.LastStatus(), text::kReadProtectDone);
  EXPECT_TRUE(writer.SocketChip().readProtected);

  writer.InsertChip(ChipKind::kMtp);
  // A dirty MTP chip takes hardware protection, and after that refuses erase.
  writer.DirtyChip(0x10);
  Run(kHardwareProtectCode);
  EXPECT_EQ(op.LastStatus(), text::kHardwareProtectDone);
  Run(kEraseCode);
  EXPECT_EQ(op.LastStatus(), text::kEraseFailed) << "a hardware write-protected chip";

  // With no chip in the socket, the LDC step fails.
  writer.RemoveChip();
  Run(kLdcProtectCode);
  EXPECT_EQ(op.LastStatus(), text::kLdcProtectFailed);
  // Every command is sent and recorded, whether the chip took it or not.
  EXPECT_EQ(Codes(), (std::vector<int>{7, 13, 11, 13, 7, 12}));
}

}  // namespace
}  // namespace kvl
