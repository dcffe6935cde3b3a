/*
 * Tests the frame that RunOperation puts around an operation from a table. It sets BusyFlag and
 * updates the cursor, locks the code-view buttons for codes 50–57, runs the entry, then clears
 * busy, updates the cursor again and unlocks. An unknown code only toggles busy and clears
 * LinkFailed. A missing writer ends with the busy text, and the entry is not run. Nested runs
 * under AutoProgramming keep BusyFlag set and leave the final release to the outer run. The table
 * takes plain functions, so the global current pointer lets them reach the fixture.
 */
#include "ops/run_operation.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/link_texts.h"
#include "support/fake_controls.h"
#include "support/recording_operator.h"

namespace kvl {
namespace {

// What the window saw of one run, in order: cursor updates (with BusyFlag at that moment),
// lock changes of the memory-view buttons, and the operation itself.
struct Event {
  enum Kind { kCursor, kLock, kRun } kind;
  bool value;  // BusyFlag for kCursor, locked for kLock, the lock state for kRun
  friend bool operator==(const Event&, const Event&) = default;
};

class RunOperationTest : public ::testing::Test {
 public:
  RunOperationTest() {
    station.WriterFound = true;
    // Records BusyFlag at each cursor update, which shows when busy was set and released.
    ctx.hooks.UpdateCursor = [this] { events.push_back({Event::kCursor, station.BusyFlag}); };
    ctx.hooks.LockCodeViewClicks = [this](bool on) {
      locked = on;
      events.push_back({Event::kLock, on});
    };
  }

  // The code goes into the block first, because RunOperation reads it from there to choose the
  // table entry.
  void Run(std::uint8_t code, const OperationTable& table) {
    station.Block.SetOperation(code);
    RunOperation(ctx, table);
  }

  VirtualClock clock;
  Station station;
  test::RecordingOperator op;
  test::FakeControls controls;
  Link link{station, op, clock};
  Context ctx{station, link, controls, op, {}};
  std::vector<Event> events;
  bool locked = false;
  // NestedSequence is a plain function, so it finds its inner table through this pointer.
  const OperationTable* nestedTable = nullptr;
  std::vector<bool> busyBetweenSteps;
};

// Each test operation leaves a mark in the fixture through this pointer.
RunOperationTest* current = nullptr;

// Stores the lock state at the moment the operation runs, which proves the lock came before it.
void RecordRun(Context&) { current->events.push_back({Event::kRun, current->locked}); }

// Even with no matching entry, the LinkFailed set beforehand is cleared. An unlock is also
// reported although nothing was locked.
TEST_F(RunOperationTest, UnknownCodeOnlyTogglesBusyFlag) {
  station.LinkFailed = true;
  Run(45, OperationTable{});
  const std::vector<Event> expected{
      {Event::kCursor, true}, {Event::kCursor, false}, {Event::kLock, false}};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(station.BusyFlag);
  EXPECT_FALSE(station.LinkFailed);
  EXPECT_TRUE(op.statuses.empty());
  EXPECT_FALSE(station.RetryTimerArmed);
}

// The failure count is disarmed and the retry timer armed, with busy released, and no Run event
// occurs.
TEST_F(RunOperationTest, WriterNotFoundEndsAtOnceWithTheBusyText) {
  current = this;
  station.WriterFound = false;
  station.FailureCountArmed = true;
  Run(6, OperationTable{{6, RecordRun}});
  EXPECT_EQ(op.LastStatus(), text::kWriterBusy);
  EXPECT_TRUE(station.LinkFailed);
  EXPECT_TRUE(station.RetryTimerArmed);
  EXPECT_FALSE(station.FailureCountArmed);
  EXPECT_FALSE(station.BusyFlag);
  for (const Event& e : events) EXPECT_NE(e.kind, Event::kRun);
}

TEST_F(RunOperationTest, CodeViewOperationsRunWithTheirButtonsLocked) {
  current = this;
  OperationTable table{{6, RecordRun}, {50, RecordRun}, {51, RecordRun}, {52, RecordRun},
                       {53, RecordRun}, {54, RecordRun}, {55, RecordRun}, {56, RecordRun},
                       {57, RecordRun}};
  for (int code = 50; code <= 57; ++code) {
    events.clear();
    Run(static_cast<std::uint8_t>(code), table);
    const std::vector<Event> expected{{Event::kCursor, true}, {Event::kLock, true},
                                      {Event::kRun, true},    {Event::kCursor, false},
                                      {Event::kLock, false}};
    EXPECT_EQ(events, expected) << "code " << code;
    EXPECT_FALSE(locked);
  }
  events.clear();
  Run(6, table);
  // For code 6 no lock event comes first, so the run is the second event and sees the buttons
  // unlocked.
  EXPECT_EQ(events.at(1), (Event{Event::kRun, false})) << "codes below 50 do not lock";
}

// An outer sequence that runs two nested operations the way auto-programming does.
void NestedSequence(Context& ctx) {
  // With AutoProgramming set, each nested RunOperation skips its end steps, so BusyFlag stays true
  // between them.
  ctx.station.AutoProgramming = true;
  for (std::uint8_t code : {6, 9}) {
    ctx.station.Block.SetOperation(code);
    RunOperation(ctx, *current->nestedTable);
    current->busyBetweenSteps.push_back(ctx.station.BusyFlag);
  }
  ctx.station.AutoProgramming = false;
}

TEST_F(RunOperationTest, NestedRunsUnderAutoProgrammingLeaveTheEndStepsToTheSequence) {
  current = this;
  OperationTable nested{{6, RecordRun}, {9, RecordRun}};
  nestedTable = &nested;
  Run(8, OperationTable{{8, NestedSequence}});
  EXPECT_EQ(busyBetweenSteps, (std::vector<bool>{true, true}));
  EXPECT_FALSE(station.BusyFlag);
  int releases = 0;
  for (const Event& e : events) releases += e.kind == Event::kCursor && !e.value;
  // The only busy-release cursor update comes from the outer run.
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace kvl
