// Locked files: operation 44 writes them, the loader's ".kvl" branch reads them back.
#include <gmock/gmock.h>

#include <cstdlib>
#include <numeric>
#include <random>

#include "code/code_loader.h"
#include "code/code_texts.h"
#include "code/locked_file.h"
#include "code_fixture.h"

namespace kvl::test {
namespace {

class LockedFileTest : public CodeTest {
 protected:
  // The locked copy is written into the folder named by HOME, so pointing HOME at the test
  // directory keeps every .kvl inside it.
  LockedFileTest() {
    const char* home = std::getenv("HOME");
    if (home != nullptr) savedHome = home;
    setenv("HOME", dir.c_str(), 1);
  }
  ~LockedFileTest() override { setenv("HOME", savedHome.c_str(), 1); }

  // The check as the writer would pass it: the typed password becomes the key.
  PasswordCheck Typed(const std::string& password) {
    return [this, password](Context&) {
      // Zeroing first stops a longer earlier password from leaving bytes behind a shorter one;
      // anything past 8 characters is dropped.
      station.PasswordBuffer.fill(0);
      std::copy_n(password.begin(), std::min<std::size_t>(password.size(), 8),
                  station.PasswordBuffer.begin());
      return true;
    };
  }
  void Lock(const std::string& source, const std::string& password) {
    // Queued as the answer to the open dialog that picks the file to lock.
    op.openAnswers.push_back(source);
    LockedFileOperation(ctx, Typed(password));
  }
  void Read(const std::string& path, const PasswordCheck& check) {
    controls.SetText(id::kFilePath, path);
    LoadCodeFile(ctx, check);
  }

  std::string savedHome;
};

TEST_F(LockedFileTest, RoundTripsWithLongShortAndEmptyPasswords) {
  std::mt19937 random(7);
  std::string image(1000, '\0');
  // A fixed seed makes the 1000-byte image the same in every run.
  for (auto& c : image) c = static_cast<char>(random());
  const std::string source = WriteFile("prog.bin", image);
  for (const std::string password : {"ABCDEFGH", "ab", ""}) {
    SCOPED_TRACE(password);
    // Refilled before both the lock and the read so the buffer cannot already hold the image when
    // the comparison is made.
    station.FillCodeBuffer();
    Lock(source, password);
    ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
    EXPECT_EQ(op.LastStatus(), text::kLockedFileDone + PathOf("prog.kvl"));
    const std::string checksum = controls.Text(id::kChecksum);

    station.FillCodeBuffer();
    // Cleared so that the match below shows the load recomputed the checksum.
    controls.SetText(id::kChecksum, "");
    Read(PathOf("prog.kvl"), Typed(password));
    ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
    EXPECT_EQ(op.LastStatus(), text::kLoadSucceeded);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), station.CodeBuffer.begin(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    // Loading a locked file sets the range to the image length, 0 to 999.
    EXPECT_EQ(station.Range, (AddressRange{0, 999}));
    EXPECT_EQ(controls.Text(id::kChecksum), checksum);
  }
}

TEST_F(LockedFileTest, FileLayoutAndNineByteChunking) {
  const std::vector<std::uint8_t> plain = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Lock(WriteFile("nine.bin", std::string(plain.begin(), plain.end())), "key");
  const std::string file = ReadFile(PathOf("nine.kvl"));
  ASSERT_EQ(file.size(), 16u + 4u + 9u);
  // Layout: a 16-byte marker, two bytes of weight, two bytes of end address, then one encoded byte
  // per plain byte.
  EXPECT_EQ(file.substr(0, 16), "THISFILEISLOCKED");
  // The weight is stored high byte first.
  const unsigned w = 45;  // 1 + 2 + ... + 9
  EXPECT_EQ(static_cast<std::uint8_t>(file[16]), w >> 8);
  EXPECT_EQ(static_cast<std::uint8_t>(file[17]), w & 0xFF);
  EXPECT_EQ(file[18], 0);
  EXPECT_EQ(file[19], 8);  // end address
  const std::uint8_t key[8] = {'k', 'e', 'y', 0, 0, 0, 0, 0};
  // For byte 0: 1 ^ 0x2D = 44, plus 'k' (107) plus s (329 & 0xFF = 73) gives 224, and XOR with the
  // high weight byte 0 leaves 0xE0.
  const unsigned s = ('k' + 'e' + 'y') & 0xFF;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // The ninth byte starts a second chunk and uses the key's first byte again.
    const std::uint8_t expected =
        static_cast<std::uint8_t>(((plain[i] ^ (w & 0xFF)) + key[i % 8] + s) ^ (w >> 8));
    EXPECT_EQ(static_cast<std::uint8_t>(file[20 + i]), expected) << i;
  }
}

TEST_F(LockedFileTest, ReadingFailuresLeaveTheBufferAlone) {
  // Produces prog.kvl locked with "right" for the cases below.
  Lock(WriteFile("prog.hex", ":0400000001020304F2\n"), "right");
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
  // Hex text under a .kvl name, which the loader must refuse as an unknown code file.
  WriteFile("renamed.kvl", ":0400000001020304F2\n");
  // Makes the fixture's checkPassword refuse; it reports nothing itself, so that case expects no
  // status at all.
  passwordAccepted = false;
  struct Case {
    const char* name;
    std::string path;
    PasswordCheck check;
    const char* status;  // null: the check's own message
  } cases[] = {
      {"wrong password", PathOf("prog.kvl"), Typed("wrong"), text::kLockedChecksumError},
      {"renamed HEX", PathOf("renamed.kvl"), Typed("right"), text::kUnknownCodeFile},
      {"missing file", PathOf("none.kvl"), Typed("right"), text::kOpenFileFailed},
      {"password refused", PathOf("prog.kvl"), checkPassword, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    station.FillCodeBuffer();
    // A marker byte and a full range that no failing read may change.
    station.CodeBuffer[0] = 0x77;
    station.Range = {0, 0x1FFF};
    op.statuses.clear();
    Read(c.path, c.check);
    EXPECT_TRUE(station.LinkFailed);
    if (c.status != nullptr) EXPECT_EQ(op.LastStatus(), c.status);
    else EXPECT_TRUE(op.statuses.empty());
    EXPECT_EQ(station.CodeBuffer[0], 0x77);
    EXPECT_EQ(station.Range, (AddressRange{0, 0x1FFF}));
  }
}

TEST_F(LockedFileTest, LockingRefusals) {
  WriteFile("prog.hex", ":0400000001020304F2\n");
  struct Case {
    const char* name;
    std::optional<std::string> chosen;
    const char* status;
    bool failed;
  } cases[] = {
      {"no source", std::nullopt, text::kNoSourceFile, false},
      {"locked source", PathOf("old.KVL"), text::kSourceAlreadyLocked, true},
      {"source that does not load", PathOf("none.hex"), text::kOpenHexFailed, true},
      // "progkvl" in the home folder maps onto itself.
      {"source that is its own locked copy", WriteFile("progkvl", ":0400000001020304F2\n"),
       text::kLockedWouldReplaceSource, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    controls.SetText(id::kFilePath, "");
    op.openAnswers = {c.chosen};
    LockedFileOperation(ctx, Typed("pw"));
    EXPECT_EQ(op.LastStatus(), c.status);
    EXPECT_EQ(station.LinkFailed.load(), c.failed);
  }
  // The source that did not load leaves no locked file behind.
  EXPECT_FALSE(std::filesystem::exists(PathOf("none.kvl")));
  EXPECT_EQ(ReadFile(PathOf("progkvl")), ":0400000001020304F2\n");
  passwordAccepted = false;
  op.openFilters.clear();
  // With the password refused, no open dialog is shown, so no filter is recorded.
  LockedFileOperation(ctx, checkPassword);
  EXPECT_TRUE(op.openFilters.empty());
}

TEST_F(LockedFileTest, AnExistingLockedFileIsReplacedOnlyWhenTheOperatorSaysYes) {
  const std::string source = WriteFile("prog.hex", ":0400000001020304F2\n");
  WriteFile("prog.kvl", "an earlier locked file");
  op.answers = {Answer::kNo};
  Lock(source, "pw");
  EXPECT_EQ(op.LastStatus(), text::kLockedNotReplaced);
  EXPECT_EQ(op.boxes.back().text,
            std::string(text::kReplaceLockedQuestion) + PathOf("prog.kvl") + text::kReplaceLockedQuestionEnd);
  EXPECT_EQ(ReadFile(PathOf("prog.kvl")), "an earlier locked file");

  op.answers = {Answer::kYes};
  Lock(source, "pw");
  EXPECT_EQ(op.LastStatus(), text::kLockedFileDone + PathOf("prog.kvl"));
  EXPECT_EQ(ReadFile(PathOf("prog.kvl")).substr(0, kLockedMarker.size()), kLockedMarker);
  // Only prog.hex and the replaced prog.kvl remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "no temporary file";
}

TEST(LockedFilePathTest, ReplacesTheNameTailInTheGivenDirectory) {
  EXPECT_EQ(LockedFilePath("/work/prog.hex", "/home/op"), "/home/op/prog.kvl");
  EXPECT_EQ(LockedFilePath("prog.HEX", "/home/op/"), "/home/op/prog.kvl");
  // A name without an extension still loses its last three characters: "image" becomes "imkvl".
  EXPECT_EQ(LockedFilePath("/a/image", "/h"), "/h/imkvl");
}

}  // namespace
}  // namespace kvl::test
