// Interoperability with the Intel HEX tools of binutils and srecord: what they write loads
// byte for byte, and what operation 15 writes they read back to the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "code/code_loader.h"
#include "code/hex_saver.h"
#include "code_fixture.h"

#ifndef KVL_OBJCOPY
// An empty path means the tool is not configured, and SetUp then skips every test.
#define KVL_OBJCOPY ""
#endif
#ifndef KVL_SREC_CAT
#define KVL_SREC_CAT ""
#endif

namespace kvl::test {
namespace {

constexpr const char* kObjcopy = KVL_OBJCOPY;
constexpr const char* kSrecCat = KVL_SREC_CAT;

class ToolInteropTest : public CodeTest {
 protected:
  void SetUp() override {
    if (*kObjcopy == '\0' || *kSrecCat == '\0') GTEST_SKIP() << "objcopy or srec_cat not installed";
  }
  static std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    return bytes;
  }
  // Standard error is discarded; a failing ASSERT here ends only Run, so the test goes on to its
  // next check.
  static void Run(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
  }
  bool BufferHolds(std::uint32_t address, const std::string& bytes) const {
    // Bytes are compared as unsigned values so that random chars above 0x7F match the buffer.
    return std::equal(bytes.begin(), bytes.end(), station.CodeBuffer.begin() + address,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
  }
};

TEST_F(ToolInteropTest, HexWrittenByTheToolsLoadsByteForByte) {
  // 0xFFEE bytes leave the last record shorter than 16 bytes.
  const std::string image = RandomBytes(0xFFFF - 17, 11);  // not a whole number of records
  const std::string bin = WriteFile("image.bin", image);
  struct Case {
    const char* name;
    std::string command;  // writes out.hex from image.bin
    std::uint32_t address;
  } cases[] = {
      {"objcopy", std::string(kObjcopy) + " -I binary -O ihex " + bin + " " + PathOf("out.hex"), 0},
      {"srec_cat", std::string(kSrecCat) + " " + bin + " -binary -o " + PathOf("out.hex") + " -intel", 0},
      {"srec_cat, segments above 64 KiB",
       std::string(kSrecCat) + " " + bin + " -binary -offset 0x18000 -o " + PathOf("out.hex") +
           " -intel -address-length=3",
       0x18000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.command);
    station.FillCodeBuffer();
    controls.SetText(id::kFilePath, PathOf("out.hex"));
    LoadCodeFile(ctx, checkPassword);
    ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
    EXPECT_TRUE(BufferHolds(c.address, image));
    // The range end keeps only the low 16 bits: at address 0 it is 0xFFED, and at 0x18000 it is
    // 0x27FED & 0xFFFF = 0x7FED.
    EXPECT_EQ(station.Range.end, (c.address + image.size() - 1) & 0xFFFF);
  }
}

TEST_F(ToolInteropTest, FilesOver64KiBWithLinearAddressRecordsLoadByteForByte) {
  // srec_cat reaches past 64 KiB with type 04 records; with those records ignored the
  // upper 6 KiB would fold onto address 0. objcopy uses type 02.
  const std::string image = RandomBytes(70 * 1024, 13);
  const std::string bin = WriteFile("image.bin", image);
  struct Case {
    const char* name;
    std::string command;
    const char* upperAddressRecord;  // how the tool reaches past 64 KiB
  } cases[] = {
      {"objcopy", std::string(kObjcopy) + " -I binary -O ihex " + bin + " " + PathOf("out.hex"),
       ":020000021000EC"},
      {"srec_cat", std::string(kSrecCat) + " " + bin + " -binary -o " + PathOf("out.hex") + " -intel",
       ":020000040001F9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.command);
    // Makes sure the tool really wrote the upper-address record type the case is about.
    ASSERT_NE(ReadFile(PathOf("out.hex")).find(c.upperAddressRecord), std::string::npos);
    station.FillCodeBuffer();
    controls.SetText(id::kFilePath, PathOf("out.hex"));
    LoadCodeFile(ctx, checkPassword);
    ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
    EXPECT_TRUE(BufferHolds(0, image));
    // The first byte after the 70 KiB image must still be erased, and the load must leave no
    // notes.
    EXPECT_EQ(station.CodeBuffer[image.size()], kErased);
    EXPECT_TRUE(station.LastLoadNotes.Empty());
  }
}

TEST_F(ToolInteropTest, SavedHexReadsBackInBothTools) {
  const std::string image = RandomBytes(0x2346, 12);
  // Programmer memory 3 is what the save reads.
  std::copy(image.begin(), image.end(), memories[3].begin());
  op.saveAnswers.push_back(PathOf("saved.hex"));
  // 0x2346 bytes end on a short record, so the last line differs from the rest.
  station.Range = {0, static_cast<std::uint32_t>(image.size() - 1)};
  SaveMemoryAsHex(ctx, checkPassword);
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
  Run(std::string(kSrecCat) + " " + PathOf("saved.hex") + " -intel -o " + PathOf("srec.bin") + " -binary");
  Run(std::string(kObjcopy) + " -I ihex -O binary " + PathOf("saved.hex") + " " + PathOf("objcopy.bin"));
  // Both tools must turn the saved file back into exactly the original bytes.
  EXPECT_EQ(ReadFile(PathOf("srec.bin")), image);
  EXPECT_EQ(ReadFile(PathOf("objcopy.bin")), image);
}

}  // namespace
}  // namespace kvl::test
