// The code-file and memory-view operations end to end against the virtual writer, with the
// real operation password check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "code/code_texts.h"
#include "code/code_view.h"
#include "config/code_operations.h"
#include "config/config_texts.h"
#include "config/password.h"
#include "link/context.h"
#include "sim/sim_port.h"
#include "sim/virtual_writer.h"
#include "station/control_ids.h"
#include "support/dialog_operator.h"
#include "support/fake_controls.h"

namespace kvl::test {
namespace {

// Runs the code operations against a VirtualWriter over a SimPort on a virtual clock. The writer's
// password, a memory pattern and one socket cell are preset so results can be checked against its
// state.
class CodeSimTest : public ::testing::Test {
 protected:
  CodeSimTest() {
    writer.WithState([](WriterState& s) {
      s.eeprom.password = {'s', 'e', 'c', 'r', 'e', 't', 0, 0};
      for (std::uint32_t a = 0; a < 0x400; ++a) s.memory[a] = static_cast<std::uint8_t>(a * 7);
      s.socket.cells[0x100] = 0xC5;
      return 0;
    });
    station.Port = std::make_unique<SimPort>(writer, clock);
    station.WriterFound = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "kvl-sim-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    const char* home = std::getenv("HOME");
    if (home != nullptr) savedHome = home;
    // HOME points at the scratch directory for the test's lifetime and is set back in the
    // destructor, so anything the operations place under HOME is removed with the directory.
    setenv("HOME", dir.c_str(), 1);
  }
  ~CodeSimTest() override {
    setenv("HOME", savedHome.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }

  VirtualClock clock;
  VirtualWriter writer{clock};
  Station station;
  DialogOperator op;
  FakeControls controls;
  // Declared after station, op, clock and controls because link and ctx take them by reference at
  // construction.
  Link link{station, op, clock};
  Context ctx{station, link, controls, op, {}};
  std::filesystem::path dir;
  std::string savedHome;
};

// Saving asks for the password. The reload then reports a range starting at 0 rather than the
// saved 0x0010, and bytes below the saved start remain 0xFF.
TEST_F(CodeSimTest, SavedMemoryLoadsBackIntoTheBuffer) {
  op.passwordAnswers.push_back("secret");
  op.saveAnswers.push_back(PathOf("memory.hex"));
  station.Range = {0x0010, 0x0321};
  SaveMemoryAsHex(ctx);
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();

  controls.SetText(id::kFilePath, PathOf("memory.hex"));
  LoadCodeFile(ctx);
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
  EXPECT_EQ(station.Range, (AddressRange{0, 0x0321}));
  const WriterState state = writer.State();
  EXPECT_EQ(station.CodeBuffer[0x000F], 0xFF);  // below the saved start
  EXPECT_TRUE(std::equal(state.memory.begin() + 0x10, state.memory.begin() + 0x322,
                         station.CodeBuffer.begin() + 0x10));
}

// Debug mode must not bypass the writer for the chip source: the cell at 0x100 has to come from
// the writer's socket, not from the code buffer.
TEST_F(CodeSimTest, DebugModeChipViewStillReadsThroughTheWriter) {
  controls.SetChecked(id::kDebugMode, true);
  PrepareCodeView(ctx.station, ctx.controls);
  controls.SetChecked(id::kViewMemory, false);
  controls.SetChecked(id::kViewChip, true);
  controls.SetText(id::kViewAddress, "100");
  op.passwordAnswers.push_back("secret");
  CodeView(ctx, view_op::kSetAddress);
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
  EXPECT_EQ(station.MemoryView.Snapshot().rows[0].cells[0], "C5");
}

// The locked copy is loaded below from prog.kvl beside prog.hex; it is bound to the password in
// force when it was locked.
TEST_F(CodeSimTest, LockedFileNeedsThePasswordItWasLockedWith) {
  std::ofstream(PathOf("prog.hex")) << ":0400000001020304F2\n";
  op.passwordAnswers.push_back("secret");
  op.openAnswers.push_back(PathOf("prog.hex"));
  LockedFileOperation(ctx);
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();

  // The password changes; the writer accepts the new one, which no longer unlocks the file.
  op.passwordAnswers.push_back("secret");
  op.newPasswordAnswers.push_back("other");
  ChangePassword(ctx);
  ASSERT_FALSE(station.LinkFailed) << op.LastStatus();
  // With the new password the writer accepts, but the file's checksum fails; with the old one
  // below, the writer refuses it. A locked file therefore loads only while both passwords agree.
  op.passwordAnswers.push_back("other");
  controls.SetText(id::kFilePath, PathOf("prog.kvl"));
  LoadCodeFile(ctx);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_EQ(op.LastStatus(), text::kLockedChecksumError);

  op.passwordAnswers.push_back("secret");
  LoadCodeFile(ctx);
  EXPECT_EQ(op.LastStatus(), text::kPasswordRefused);
}

}  // namespace
}  // namespace kvl::test
