// The protocol trace of a real session: a download, a range read, a password check and a
// reset announcement against the in-process writer, written to a trace file and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "code/hex_text.h"
#include "config/password.h"
#include "link/reset_listener.h"
#include "link/scramble.h"
#include "link/trace_log.h"
#include "link/tracing_port.h"
#include "ops/download.h"
#include "ops/ops_sim_fixture.h"

namespace kvl {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using test::Bytes;

constexpr char kPassword[] = "pW-s3cr8";
constexpr char kProductCode[] = "PC-71k#Q";

// "01 02 03" for the bytes given.
std::string Cells(const Bytes& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) out += (out.empty() ? "" : " ") + FormatHex(b, 2);
  return out;
}

Bytes Plus(const char* secret, std::string_view key, std::size_t keyAt) {
  Bytes out;
  for (std::size_t i = 0; i < 8; ++i) {
    out.push_back(static_cast<std::uint8_t>(secret[i] + static_cast<std::uint8_t>(key[keyAt + i])));
  }
  return out;
}

// The value of "name=..." in a line, up to the next blank; the byte lists "first" and "last"
// run to the next field.
std::string Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return "";
  const std::size_t from = at + name.size() + 2;
  const std::size_t to = name == "first"  ? line.find(" last=", from)
                         : name == "last" ? line.find(" (", from)
                                          : line.find(' ', from);
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

class TraceTest : public test::OpsSimTest {
 protected:
  TraceTest() {
    path = (dir / "trace.txt").string();
    std::string why;
    log = TraceLog::Open(path, &why, &clock);
    EXPECT_TRUE(log) << why;
    station.Port = std::make_unique<TracingPort>(
        std::move(station.Port), [this](const std::string& l) { log->Write("COM1", l); });
    writer.WithState([](WriterState& s) {
      std::copy_n(kPassword, 8, s.eeprom.password.begin());
      std::copy_n(kProductCode, 8, s.eeprom.productCode.begin());
    });
  }

  // The whole file, and its event lines without time and port.
  std::string Text() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t time = line.find(' ');
      const std::size_t port = line.find(' ', time + 1);
      EXPECT_NE(port, std::string::npos) << line;
      events.push_back(line.substr(port + 1));
    }
    return events;
  }
  std::vector<std::string> Starting(const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& e : Events()) {
      if (e.rfind(prefix, 0) == 0) found.push_back(e);
    }
    return found;
  }

  std::string path;
  std::shared_ptr<TraceLog> log;
};

TEST_F(TraceTest, DownloadRangeReadPasswordAndResetAreDecodedWithoutTheirSecrets) {
  // 0x1001 bytes: the last 3-byte write carries one byte past the end.
  const Bytes image = test::Pattern(0x1001, 5);
  NameBinFile(image);
  Run(kDownloadCode);
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();

  Bytes page(0x100);  // a whole number of 256-byte reads, then the writer's sum
  link.ReadRange(3, page.data(), page.size(), 0x200, 0x2FF);
  ASSERT_FALSE(station.LinkFailed);

  op.passwordAnswers.push_back(std::string(kPassword));
  ASSERT_TRUE(CheckPassword(ctx));

  writer.AnnounceReset();
  RunResetListener(ctx, [] {});
  station.Port.reset();  // closing flushes what is still open

  // Every block decoded, named, in the order the writer received them.
  std::vector<int> blockCodes;
  for (const auto& b : Starting("TX block ")) {
    blockCodes.push_back(std::stoi(Field(b, "op")));
    EXPECT_NE(Field(b, "name"), "unknown") << b;
    EXPECT_THAT(b, HasSubstr("secret=********"));
  }
  EXPECT_EQ(blockCodes, (std::vector<int>{42, 20, 2, 5, 3, 29}));
  EXPECT_EQ(Starting("RX echo matches").size(), blockCodes.size());
  EXPECT_EQ(Starting("RX product code (masked)").size(), 1u);
  EXPECT_EQ(Starting("RX reset announcement KVL20ARESET").size(), 1u);

  // The download stream: unscrambled, the code itself.
  const auto sent = Starting("TX stream ");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Field(sent[0], "bytes"), "4098");
  EXPECT_EQ(Field(sent[0], "range"), "00000-01000");
  EXPECT_EQ(Field(sent[0], "past-end"), "1");
  EXPECT_EQ(Field(sent[0], "sum"), FormatHex(test::Sum16(image), 4));
  EXPECT_EQ(Field(sent[0], "first"), Cells(Bytes(image.begin(), image.begin() + 8)));
  EXPECT_EQ(Field(sent[0], "last"), Cells(Bytes(image.end() - 8, image.end())));

  // The range read: its data summarised, then the writer's sum of it, named.
  const Bytes memory(image.begin() + 0x200, image.begin() + 0x300);
  const auto received = Starting("RX stream ");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(Field(received[0], "bytes"), "256");
  EXPECT_EQ(Field(received[0], "sum"), FormatHex(test::Sum16(memory), 4));
  const std::string sumLine = "RX checksum " + FormatHex(test::Sum16(memory), 4);
  EXPECT_EQ(Starting(sumLine).size(), 1u);

  // Neither secret, in plain text, as hex, or scrambled by either block key or as the
  // stream scrambled with the product code would show it.
  const std::string text = Text();
  const Bytes password(kPassword, kPassword + 8);
  const Bytes product(kProductCode, kProductCode + 8);
  Bytes scrambledStart;
  for (std::size_t i = 0; i < 8; ++i) scrambledStart.push_back(image[i] ^ product[i]);
  for (const std::string& secret :
       {std::string(kPassword), std::string(kProductCode), Cells(password), Cells(product),
        Cells(Plus(kPassword, ScrambleKeySend, 32)), Cells(Plus(kPassword, ScrambleKeyEcho, 32)),
        Cells(Plus(kProductCode, ScrambleKeySend, 32)), Cells(scrambledStart)}) {
    EXPECT_THAT(text, Not(HasSubstr(secret))) << secret;
    // No fragment of four cells either (raw lines break at every read or write call).
    for (std::size_t cut = 0; cut + 11 <= secret.size() && secret[2] == ' '; cut += 3) {
      EXPECT_THAT(text, Not(HasSubstr(secret.substr(cut, 11)))) << secret;
    }
  }
}

}  // namespace
}  // namespace kvl
