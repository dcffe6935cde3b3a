// Each fault of the virtual writer, seen through the real PC-side link as the failure the
// PC reports for it; the reset announcement; recovery from broken-off input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "link/link_texts.h"
#include "link/reset_listener.h"
#include "sim_fixture.h"

namespace kvl::test {
namespace {

struct FaultCase {
  const char* name;
  std::function<void(VirtualWriter&)> arm;
  // Runs the PC side; returns the status text or token the PC ends with.
  std::function<std::string(SimFixture&)> run;
  std::string expected;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

// Command 16 returns the socket chip, as ReadRangeOfEachSource below shows. The 512-byte buffer
// takes the 256 addresses 0..255, and the PC's last status text is returned instead of the data,
// since that text is what a fault changes.
std::string ReadChipPage(SimFixture& f) {
  Bytes page(512);
  f.link.ReadRange(16, page.data(), page.size(), 0, 255);
  return f.op.LastStatus();
}

// This is the same page read through command 3, which returns programmer memory. It is not a chip
// command, so the VoltageWaitsForAChipCommand case reads it with the voltage fault still armed.
std::string ReadMemoryPage(SimFixture& f) {
  Bytes page(512);
  f.link.ReadRange(3, page.data(), page.size(), 0, 255);
  return f.op.LastStatus();
}

// This returns "linked" when the link-up with code 37 succeeds. Otherwise it returns the status
// the PC gave, which is what the silence, echo and busy-line faults are checked against.
std::string LinkUpStatus(SimFixture& f) {
  return f.LinkUpWith(37) ? std::string("linked") : f.op.LastStatus();
}

std::string LinkTestStatus(SimFixture& f) {
  return f.LinkUpWith(1) ? std::string("linked") : f.op.LastStatus();
}

// Command 20 gets the longer wait of Token(5, 1500), as in MasterChipMaking, because its reply may
// come late.
std::string InitialiseMemoryReply(SimFixture& f) {
  return f.LinkUpWith(20) ? f.Token(5, 1500) : f.op.LastStatus();
}

// As the PC runs command 40: the first reply only stops it when it is "EV".
std::string DirectProgrammingReplies(SimFixture& f) {
  // "link" matches none of the expected texts in kFaultCases, so a failed link-up cannot pass as a
  // verdict.
  if (!f.LinkUpWith(40, 0, 0xFF)) return "link";
  const std::string first = f.Token();
  // The 0x100-byte stream goes out even after a refusal. "NO NO" then shows that the writer
  // swallowed the stream and answered once more, instead of reading those bytes as a new command
  // block.
  f.link.Pause(20);
  f.Stream(RandomImage(0x100, 6), 8);
  return first + " " + f.Token(2, 100);
}

std::string EraseVerdict(SimFixture& f) {
  return f.LinkUpWith(7) ? f.Token(2, 100) : f.op.LastStatus();
}

std::string DownloadOutcome(SimFixture& f) {
  const Bytes image = RandomImage(0x600, 77);
  // The expected value is the 16-bit wrapping sum of all 0x600 image bytes. When the writer drops
  // a byte, its own sum misses that byte and differs.
  auto sum = f.Download(image, 0);
  if (!sum) return "download failed";
  std::uint16_t expected = 0;
  for (std::uint8_t b : image) expected = static_cast<std::uint16_t>(expected + b);
  return *sum == expected ? "checksum matches" : "checksum differs";
}

std::string DirectProgrammingVerdict(SimFixture& f) {
  // Unlike DirectProgrammingReplies, this stops when the first reply is not "OK". The verdict is
  // then the writer's check of the 0x400 streamed bytes.
  if (!f.LinkUpWith(40, 0, 0x3FF) || f.Token() != "OK") return "link";
  f.link.Pause(20);
  f.Stream(RandomImage(0x400, 5), 8);
  return f.Token(2, 100);
}

// The reply is joined with the last scanned address in decimal. "NO 16" is the start 0x10 itself;
// "OK 291" is 0x123, the cell that DirtyChip spoiled.
std::string BlankCheckLastAddress(SimFixture& f) {
  if (!f.LinkUpWith(6, 0x10, 0x1FF)) return "link";
  const std::string reply = f.Token();
  return reply + " " + std::to_string(f.ScanProgress(0x10, 0x1FF));
}

void Arm(VirtualWriter& w, Fault fault) { w.InjectFault(fault); }

// The VoltageWaitsForAChipCommand case expects "|EV". The memory read ends with an empty status,
// and the fault stays armed until the erase, a chip command, answers "EV".
const FaultCase kFaultCases[] = {
    {"VoltageOnAChipRead", [](VirtualWriter& w) { Arm(w, Fault::kVoltage); }, ReadChipPage,
     text::kVoltageFaultStatus},
    {"VoltageOnErase", [](VirtualWriter& w) { Arm(w, Fault::kVoltage); }, EraseVerdict, "EV"},
    {"VoltageWaitsForAChipCommand", [](VirtualWriter& w) { Arm(w, Fault::kVoltage); },
     [](SimFixture& f) { return ReadMemoryPage(f) + "|" + EraseVerdict(f); },
     "|EV"},
    {"RefuseTheLinkTest", [](VirtualWriter& w) { Arm(w, Fault::kRefuse); }, LinkTestStatus,
     text::kWriterLocked},
    {"RefuseErase", [](VirtualWriter& w) { Arm(w, Fault::kRefuse); }, EraseVerdict, "NO"},
    {"RefuseInitialisingMemory", [](VirtualWriter& w) { Arm(w, Fault::kRefuse); },
     InitialiseMemoryReply, "NO"},
    {"RefuseTheConfigurationRead", [](VirtualWriter& w) { Arm(w, Fault::kRefuse); },
     [](SimFixture& f) { return f.ReadConfiguration() ? "read" : "refused"; }, "refused"},
    {"RefuseDirectProgrammingTakesTheStream", [](VirtualWriter& w) { Arm(w, Fault::kRefuse); },
     DirectProgrammingReplies, "NO NO"},
    {"Silence", [](VirtualWriter& w) { Arm(w, Fault::kSilence); }, LinkUpStatus,
     text::kWriterBusy},
    {"GarbledEcho", [](VirtualWriter& w) { Arm(w, Fault::kGarbledEcho); }, LinkUpStatus,
     text::kWriterBusy},
    {"BusyLine", [](VirtualWriter& w) { Arm(w, Fault::kDsrBusy); }, LinkUpStatus,
     text::kWriterBusyDsr},
    {"WrongSumOnARead", [](VirtualWriter& w) { Arm(w, Fault::kWrongSum); }, ReadMemoryPage,
     text::kDataReadError},
    {"WrongSumOnDirectProgramming", [](VirtualWriter& w) { Arm(w, Fault::kWrongSum); },
     DirectProgrammingVerdict, "NO"},
    {"DroppedByteInADownload", [](VirtualWriter& w) { Arm(w, Fault::kDroppedBytes); },
     DownloadOutcome, "checksum differs"},
    {"DroppedByteInDirectProgramming", [](VirtualWriter& w) { Arm(w, Fault::kDroppedBytes); },
     DirectProgrammingVerdict, "NO"},
    {"NoChipRefusesErase", [](VirtualWriter& w) { w.RemoveChip(); }, EraseVerdict, "NO"},
    {"NoChipDirectProgramming", [](VirtualWriter& w) { w.RemoveChip(); },
     DirectProgrammingReplies, "NO NO"},
    {"NoChipFailsAChipRead", [](VirtualWriter& w) { w.RemoveChip(); }, ReadChipPage,
     text::kDataReadError},
    {"NoChipBlankCheckStopsAtTheStart", [](VirtualWriter& w) { w.RemoveChip(); },
     BlankCheckLastAddress, "NO 16"},
    {"DirtyChip", [](VirtualWriter& w) { w.DirtyChip(0x123, 0x7F); }, BlankCheckLastAddress,
     "OK 291"},
};

class FaultTest : public ::testing::TestWithParam<FaultCase>, public SimFixture {
 protected:
  // Every fault case starts from a writer that holds a product code.
  FaultTest() { writer.WithState([](WriterState& s) { s.eeprom.productCode = {1, 2, 3, 4, 5, 6, 7, 8}; }); }
};

TEST_P(FaultTest, ShowsTheFailureThePcNames) {
  const FaultCase& c = GetParam();
  c.arm(writer);
  EXPECT_EQ(c.run(*this), c.expected);
  // Each case must use up its fault. A fault left armed would break the link test that follows and
  // leak into later cases.
  EXPECT_FALSE(writer.Armed().Any()) << "the fault is spent";
  // The writer is usable again once the busy line has dropped.
  clock.Sleep(std::chrono::seconds(3));
  // Code 1 is the plain link test. It must succeed after a fault, and nothing the writer sent may
  // be left unread.
  EXPECT_TRUE(LinkUpWith(1)) << op.LastStatus();
  EXPECT_TRUE(writer.PendingOutput().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& param) { return std::string(param.param.name); });

class SimResetTest : public ::testing::Test, public SimFixture {};

TEST_F(SimResetTest, AnnouncesItselfAndLosesProgrammerMemory) {
  // Programmer memory, the socket chip and the EEPROM each get a marked value, so the reset can be
  // shown to clear only programmer memory.
  writer.WithState([](WriterState& s) {
    s.memory[0x10] = 0x42;
    s.socket.cells[0x10] = 0x43;
    s.eeprom.counter = 9;
  });
  writer.AnnounceReset();
  // The announcement arrives unasked, so it is read with the link-setup timeouts instead of the
  // timeouts of a command reply.
  station.Port->SetTimeouts(timeouts::kLinkSetup);
  Bytes announcement = ReadBytes(11, 5);
  EXPECT_EQ(std::string(announcement.begin(), announcement.begin() + 12),
            std::string("KVL20ARESET") + '\0');
  // Programmer memory returns to 0xFF, while the chip cell 0x43 and the EEPROM counter 9 survive
  // the reset.
  EXPECT_EQ(writer.Memory(0x10, 1)[0], 0xFF);
  EXPECT_EQ(writer.SocketChip().cells[0x10], 0x43);
  EXPECT_EQ(writer.Eeprom().counter, 9u);
}

TEST_F(SimResetTest, ResetDuringADownloadStreamLeavesTheWriterReady) {
  // Code 2 opens a download over 0..0xFFF, but only 0x600 of the 0x1000 bytes are sent before the
  // reset breaks it off.
  ASSERT_TRUE(LinkUpWith(2, 0, 0xFFF));
  Bytes half(0x600, 0x11);
  link.WriteBlock(half.data(), half.size());
  writer.AnnounceReset();
  // The PC notices the announcement waiting on the line first; then the writer is ready.
  EXPECT_FALSE(LinkUpWith(1));
  // The failed first link-up must name the reset rather than a generic busy or locked text.
  EXPECT_EQ(op.LastStatus(), kResetNoticeText);
  EXPECT_TRUE(LinkUpWith(1)) << op.LastStatus();
}

TEST_F(SimResetTest, BrokenOffInputIsAbandonedAfterAPause) {
  // Half a command block, then half a download stream: both are dropped once the line
  // has been quiet, and the next link-up works.
  Bytes junk(17, 0x33);
  // Seventeen bytes of 0x33 are too few for a command block, and the 200 ms pause is what makes
  // the writer drop them.
  link.WriteBlock(junk.data(), junk.size());
  link.Pause(200);
  EXPECT_TRUE(LinkUpWith(1)) << op.LastStatus();
  // A download over 0..0x2FF then gets only the same 17 bytes before the line goes quiet.
  ASSERT_TRUE(LinkUpWith(2, 0, 0x2FF));
  link.WriteBlock(junk.data(), junk.size());
  link.Pause(200);
  EXPECT_TRUE(LinkUpWith(1)) << op.LastStatus();
  // The download range starts at 0, so the first received 0x33 lands at address 0.
  EXPECT_EQ(writer.Memory(0, 1)[0], 0x33) << "the bytes that came are kept";
}

}  // namespace
}  // namespace kvl::test
