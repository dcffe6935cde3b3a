// Download (2, 19) and the stream it sends: against the virtual writer, and byte-exact on a
// scripted port for the stream's writes and scrambling.
#include <gtest/gtest.h>

#include "code/hex_text.h"
#include "link/link_texts.h"
#include "ops/download.h"
#include "ops/run_operation.h"
#include "ops/ops_sim_fixture.h"
#include "ops/ops_texts.h"
#include "support/scripted_station.h"

namespace kvl {
namespace {

using test::Bytes;

class DownloadTest : public test::OpsSimTest {};

TEST_F(DownloadTest, DownloadFillsTheWritersMemoryAndIsConfirmedByItsChecksum) {
  writer.WithState([](WriterState& s) { s.eeprom.productCode = {1, 2, 3, 4, 5, 6, 7, 8}; });
  const Bytes image = test::Pattern(0x1000, 3);
  NameBinFile(image);
  station.MemoryRewritten = true;

  Run(kDownloadCode);

  EXPECT_EQ(Codes(), (std::vector<int>{42, 20, 2, 5}));
  EXPECT_EQ(writer.Memory(0, image.size()), image);
  EXPECT_EQ(station.ProductCode, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  const std::string sum = FormatHex(test::Sum16(image), 4);
  EXPECT_EQ(op.LastStatus(), text::kMemorySumResult + sum);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_TRUE(station.CodeDownloaded);
  EXPECT_FALSE(station.MemoryRewritten);
  EXPECT_EQ(station.CheckedRange, (AddressRange{0, 0xFFF}));
  EXPECT_EQ(controls.Text(id::kChecksum), sum);
  EXPECT_EQ(controls.Text(id::kEndAddress), "0FFF");
  EXPECT_TRUE(op.boxes.empty());

  // Progress: the stream from 0 to the whole range, then the writer's checksum reports;
  // each transfer ends once.
  ASSERT_FALSE(op.progress.empty());
  EXPECT_EQ(op.progress.front().stage, "download");
  std::size_t lastDownload = 0;
  for (const Progress& p : op.progress) {
    EXPECT_EQ(p.total, image.size());
    if (p.stage != "download") continue;
    EXPECT_GE(p.done, lastDownload);
    lastDownload = p.done;
  }
  EXPECT_EQ(lastDownload, image.size());
  EXPECT_EQ(op.progress.back().stage, "checksum");
  EXPECT_EQ(op.progress.back().done, image.size());
  EXPECT_EQ(op.progressEnds, 2);
}

TEST_F(DownloadTest, RangesOfEveryLengthModuloThreeArriveWhole) {
  for (std::size_t length : {0x300u, 0x301u, 0x302u}) {
    SCOPED_TRACE(length);
    const Bytes image = test::Pattern(length, static_cast<unsigned>(length));
    NameBinFile(image);
    Run(kDownloadCode);
    EXPECT_TRUE(station.CodeDownloaded);
    EXPECT_EQ(writer.Memory(0, length), image);
  }
}

TEST_F(DownloadTest, WrongWriterChecksumWarnsAndLeavesNothingDownloaded) {
  NameBinFile(test::Pattern(0x300, 4));
  station.CodeDownloaded = true;  // an earlier download
  station.CheckedRange = {0, 0x2FF};
  writer.InjectFault(Fault::kWrongSum);

  Run(kDownloadCode);

  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, text::kMemorySumWrong);
  EXPECT_EQ(op.boxes[0].caption, "警 告");
  EXPECT_EQ(op.LastStatus(), std::string(text::kMemorySumResult) + "XXXX");
  EXPECT_TRUE(station.LinkFailed);
  // The writer's memory was initialised and then not confirmed: it no longer holds the
  // earlier code, so nothing counts as downloaded.
  EXPECT_FALSE(station.CodeDownloaded);
}

TEST_F(DownloadTest, FailuresBeforeTheWriterTakesTheInitialisationChangeNothing) {
  station.CodeDownloaded = true;
  controls.SetText(id::kFilePath, (dir / "missing.bin").string());
  Run(kDownloadCode);
  EXPECT_TRUE(Codes().empty());
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_TRUE(station.CodeDownloaded);

  NameBinFile(test::Pattern(0x30, 5));
  faultPort->faults[20] = Fault::kSilence;
  Run(kDownloadCode);
  EXPECT_EQ(Codes(), (std::vector<int>{42, 20}));
  EXPECT_EQ(op.LastStatus(), text::kWriterBusy);
  EXPECT_TRUE(station.CodeDownloaded);
}

TEST_F(DownloadTest, RefusedInitialisationAndRefusedCodeTwoStopTheDownload) {
  NameBinFile(test::Pattern(0x30, 5));
  faultPort->faults[20] = Fault::kRefuse;
  Run(kDownloadCode);
  EXPECT_EQ(op.LastStatus(), text::kInitMemoryFailedRetryDownload);
  EXPECT_TRUE(station.LinkFailed);

  ClearCodes();
  faultPort->faults[2] = Fault::kRefuse;  // the writer refuses the link for code 2
  Run(kDownloadCode);
  EXPECT_EQ(Codes(), (std::vector<int>{42, 20, 2}));
  EXPECT_EQ(op.LastStatus(), text::kDownloadNoAnswer);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_FALSE(station.CodeDownloaded);
}

// The operator double-clicks the status line when the first progress text shows.
class AbortingOperator : public test::DialogOperator {
 public:
  explicit AbortingOperator(Station& st) : station(st) {}
  void SetStatusText(const std::string& text) override {
    RecordingOperator::SetStatusText(text);
    if (text.rfind(text::kDownloadSending, 0) == 0) station.AbortRequested = true;
  }
  Station& station;
};

TEST_F(DownloadTest, AbortMidStreamStopsBeforeTheChecksum) {
  AbortingOperator aborting(station);
  Link abortLink(station, aborting, clock);
  Context abortCtx{station, abortLink, controls, aborting, {}};
  NameBinFile(test::Pattern(0x400, 6));
  station.AbortRequested = true;  // a stale request is forgotten when the stream starts

  station.Block.SetOperation(kDownloadCode);
  RunOperation(abortCtx);

  EXPECT_EQ(Codes(), (std::vector<int>{42, 20, 2}));
  ASSERT_GE(aborting.statuses.size(), 2u);
  EXPECT_EQ(aborting.statuses[aborting.statuses.size() - 2],
            text::kDownloadSending + std::string("00081"));
  EXPECT_EQ(aborting.LastStatus(), text::kDownloadAborted);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_FALSE(station.CodeDownloaded);
  EXPECT_EQ(aborting.progressEnds, 1);
}

TEST_F(DownloadTest, DebugModeTakesTheRangeOverWithoutTheLink) {
  DebugMode(true);
  const Bytes image = test::Pattern(0x123, 7);
  NameBinFile(image);
  station.Port.reset();  // nothing may touch the line

  Run(kDownloadCode);

  EXPECT_TRUE(Codes().empty());
  const std::string sum = FormatHex(test::Sum16(image), 4);
  EXPECT_EQ(op.LastStatus(), text::kMemorySumResult + sum);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_TRUE(station.CodeDownloaded);
  EXPECT_EQ(station.CheckedRange, (AddressRange{0, 0x122}));
  EXPECT_EQ(controls.Text(id::kStartAddress), "0000");
  EXPECT_EQ(controls.Text(id::kEndAddress), "0122");
  EXPECT_EQ(controls.Text(id::kChecksum), sum);
}

TEST_F(DownloadTest, ChoosingAFileDownloadsItAndCancellingDoesNothing) {
  const Bytes image = test::Pattern(0x40, 8);
  NameBinFile(image);
  const std::string path = controls.Text(id::kFilePath);
  controls.SetText(id::kFilePath, "");

  Run(19);  // cancelled
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(controls.Text(id::kFilePath), "");

  op.openAnswers.push_back(path);
  Run(19);
  EXPECT_EQ(Codes(), (std::vector<int>{42, 20, 2, 5}));
  EXPECT_TRUE(station.CodeDownloaded);
  EXPECT_EQ(writer.Memory(0, image.size()), image);
}

// The stream alone, byte-exact on a scripted port.
class StreamTest : public ::testing::Test, public test::ScriptedStation {
 protected:
  StreamTest() {
    port->onWrite = nullptr;  // no writer: every write is kept as it came
    station.ProductCode = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (std::size_t a = 0; a < 0x100; ++a) station.CodeBuffer[a] = static_cast<std::uint8_t>(a);
  }
};

TEST_F(StreamTest, WritesAreThreeBytesAndTheLastRunsPastTheEnd) {
  struct Case {
    std::uint32_t length;
    std::size_t writes;
    Bytes tail;  // what the last write carries past the end: the transmit image, unscrambled
  };
  const Case cases[] = {
      {6, 2, {}},
      {7, 3, {0xFF, 0xFF}},
      {8, 3, {0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    port->writes.clear();
    station.FillTransmitImage();
    EXPECT_EQ(StreamCode(ctx, 0, c.length - 1), StreamResult::kSent);
    ASSERT_EQ(port->writes.size(), c.writes);
    for (const Bytes& w : port->writes) EXPECT_EQ(w.size(), 3u);
    const Bytes all = port->AllWritten();
    EXPECT_EQ(Bytes(all.begin() + c.length, all.end()), c.tail);
  }
}

TEST_F(StreamTest, ScramblingFollowsTheDistanceFromTheStart) {
  // What goes on the wire for address a, streaming from start.
  auto wireByteAt = [this](std::uint32_t start, std::uint32_t a) {
    port->writes.clear();
    StreamCode(ctx, start, 0x3F);
    return port->AllWritten()[a - start];
  };
  for (std::uint32_t a : {8u, 9u, 0x13u, 0x3Fu}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(wireByteAt(0, a), wireByteAt(8, a));
    EXPECT_NE(wireByteAt(0, a), wireByteAt(1, a));
    EXPECT_EQ(wireByteAt(0, a), station.CodeBuffer[a] ^ station.ProductCode[a % 8]);
  }
}

TEST_F(StreamTest, FirstProgressTextComesAfter129Bytes) {
  StreamCode(ctx, 0, 128);  // 129 bytes: 43 writes, no text
  EXPECT_TRUE(op.statuses.empty());
  EXPECT_EQ(op.progress.size(), 1u) << "only the final report";

  port->writes.clear();
  StreamCode(ctx, 0, 129);  // 130 bytes: the text comes before the 44th write
  ASSERT_EQ(op.statuses.size(), 1u);
  EXPECT_EQ(op.statuses[0], text::kDownloadSending + std::string("00081"));
  EXPECT_EQ(port->writes.size(), 44u);
}

TEST_F(StreamTest, APortLostDuringAnOperationIsItsLastWord) {
  // An operation that goes on to show its own verdict after the port went: the worker's
  // end steps put the port-lost text back as the last word.
  port->deviceGone = true;
  station.WriterFound = true;
  const OperationTable table{{4, [](Context& c) {
                                std::uint8_t bytes[3];
                                c.link.ReadBlock(bytes, sizeof bytes);
                                c.op.SetStatusText("芯片检查和 =  XXXX");
                              }}};
  station.Block.SetOperation(4);
  RunOperation(ctx, table);
  EXPECT_EQ(op.LastStatus(), text::PortLost("COM1"));
}

TEST_F(StreamTest, AVanishedPortEndsTheStream) {
  port->deviceGone = true;
  EXPECT_EQ(StreamCode(ctx, 0, 0xFF), StreamResult::kPortFailed);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::PortLost("COM1"));
}

}  // namespace
}  // namespace kvl
