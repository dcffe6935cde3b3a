// A shift at the production line, compressed: auto-programming thousands of chips against
// the in-process virtual writer on the virtual clock, with seeded faults of every kind the
// writer can show. The writer's own state is the ground truth: a chip is good when it holds
// the code, its ID code, read protection and SMART. The PC must count exactly the good chips
// as successes, count a failure only when the writer failed the chip (voltage, refusal, a
// dirty chip), never when the line failed (silence, garbled echo, busy line), recover from a
// writer reset and from a spoiled download (wrong sum, dropped byte), keep its memory flat and
// end every cycle within the time-outs it was designed with.
//
//   KVL_SOAK_SEED    the seed (printed at the start; set it to replay a failure)
//   KVL_SOAK_CYCLES  chips to program (10000)
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "link/context.h"
#include "link/reset_listener.h"
#include "ops/auto_program.h"
#include "ops/download.h"
#include "ops/ops_sim_fixture.h"
#include "ops/ops_texts.h"
#include "ops/run_operation.h"
#include "sim/sim_port.h"
#include "sim/virtual_writer.h"
#include "station/control_ids.h"
#include "support/fake_controls.h"

namespace kvl {
namespace {

using Micros = std::chrono::microseconds;
using std::chrono::milliseconds;

// An Operator that keeps only what the soak looks at, so that it does not grow with the run.
class LeanOperator : public Operator {
 public:
  explicit LeanOperator(Clock& clock) : clock_(clock) {}
  void SetStatusText(const std::string& text) override { last = text; }
  Answer MessageBox(const std::string&, const std::string&, Icon, Buttons buttons) override {
    ++boxes;
    return buttons == Buttons::kYesNo ? Answer::kYes : Answer::kOk;
  }
  void Beep(int, int ms) override { clock_.Sleep(milliseconds(ms)); }

  std::string last;
  long boxes = 0;

 private:
  Clock& clock_;
};

// What a cycle's fault is, and where it strikes.
enum class Kind { kNone, kVoltage, kRefuse, kSilence, kGarble, kSum, kDrop, kBusy, kReset, kDirty };
constexpr std::array<Kind, 9> kKinds{Kind::kVoltage, Kind::kRefuse, Kind::kSilence,
                                     Kind::kGarble,  Kind::kSum,    Kind::kDrop,
                                     Kind::kBusy,    Kind::kReset,  Kind::kDirty};

const char* KindName(Kind k) {
  switch (k) {
    case Kind::kNone: return "none";
    case Kind::kVoltage: return "voltage";
    case Kind::kRefuse: return "refuse";
    case Kind::kSilence: return "silence";
    case Kind::kGarble: return "garble";
    case Kind::kSum: return "sum";
    case Kind::kDrop: return "drop";
    case Kind::kBusy: return "busy";
    case Kind::kReset: return "reset";
    case Kind::kDirty: return "dirty";
  }
  return "?";
}

// Faults the writer shows at a chip step's command.
Fault StepFault(Kind k) {
  switch (k) {
    case Kind::kVoltage: return Fault::kVoltage;
    case Kind::kRefuse: return Fault::kRefuse;
    case Kind::kSilence: return Fault::kSilence;
    case Kind::kGarble: return Fault::kGarbledEcho;
    default: return Fault::kDsrBusy;
  }
}

// The writer failed the chip itself; the other step faults are faults of the line.
bool ChipFault(Kind k) { return k == Kind::kVoltage || k == Kind::kRefuse || k == Kind::kDirty; }

// The steps of the sequence the soak runs (MTP chip, every option, ID code on).
constexpr std::array<std::uint8_t, 9> kSteps{6, 7, 18, 9, 39, 10, 12, 11, 13};
constexpr std::uint8_t kAllOptions = 0x3F;
constexpr std::uint32_t kIdRom = 0xFC00;
constexpr std::uint32_t kCodeSize = 0x400;

// The longest a single failing step may take by the link's time-outs: the pause before it,
// the busy-line polls (1000 x 1 ms), the pause after sending, the echo read (40 bytes at
// 50 ms each plus 9 ms), the "OK" (10 attempts), and the step's own replies (first and last,
// 50 attempts each, and one progress report of 20 attempts), each attempt a 2-byte read of
// at most 27 ms followed by a 10 ms pause; then the four failure beeps and their pauses.
constexpr Micros kFailedStepLimit =
    milliseconds(100 + 1000 + 100 + 2009 + 10 * 37 + 2 * 50 * 37 + 20 * 37 + 700);

std::uint64_t SeedFromEnvironment() {
  if (const char* s = std::getenv("KVL_SOAK_SEED"); s && *s) return std::strtoull(s, nullptr, 0);
  return std::random_device{}() * 0x100000001ull ^ std::random_device{}();
}

int CyclesFromEnvironment() {
  if (const char* s = std::getenv("KVL_SOAK_CYCLES"); s && *s) return std::atoi(s);
  return 10000;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

class SoakTest : public ::testing::Test {
 protected:
  SoakTest() {
    auto port = std::make_unique<test::FaultOnCodePort>(std::make_unique<SimPort>(writer, clock),
                                                        station, writer);
    faultPort = port.get();
    station.Port = std::move(port);
    station.PortStarted = true;
    station.WriterFound = true;
    station.Block.WriteSignature();
    station.Block.SetChipType(kChipMtp);
    station.Block.SetOptions(kAllOptions);
    station.Block.SetFlags(flag_bit::kBuzzerOn | flag_bit::kIdCodeEnabled);
    controls.SetChecked(id::kIdEnable, true);
    controls.SetText(id::kIdRomAddress, "0FC00");
    controls.SetText(id::kIdStart, "1000");
    controls.SetText(id::kIdStep, "7");
    writer.SetTraceSink([this](const std::string& line) {
      if (line.rfind("fault ", 0) == 0 && line.rfind("fault armed", 0) != 0) ++shownThisCycle;
    });

    std::string pattern = (std::filesystem::temp_directory_path() / "kvl-soak-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    code = test::Pattern(kCodeSize, 77);
    const std::string path = (dir / "code.bin").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(code.data()), static_cast<long>(code.size()));
    controls.SetText(id::kFilePath, path);
  }
  ~SoakTest() override { std::filesystem::remove_all(dir); }

  void Run(std::uint8_t operation) {
    station.Block.SetOperation(operation);
    RunOperation(ctx);
  }

  // The line downloads until the writer's memory is confirmed; a spoiled download is a
  // link failure that the next attempt mends.
  void DownloadUntilConfirmed() {
    for (int attempt = 0; attempt < 3 && !station.CodeDownloaded; ++attempt) {
      Run(kDownloadCode);
    }
    ASSERT_TRUE(station.CodeDownloaded) << op.last;
  }

  // The writer's verdict on the chip in the socket, with the ID code it should carry.
  bool ChipIsGood(std::uint32_t id) const {
    const Chip chip = writer.SocketChip();
    if (!std::equal(code.begin(), code.end(), chip.cells.begin())) return false;
    const std::uint8_t idBytes[3] = {static_cast<std::uint8_t>(id >> 16),
                                     static_cast<std::uint8_t>(id >> 8),
                                     static_cast<std::uint8_t>(id)};
    if (!std::equal(idBytes, idBytes + 3, chip.cells.begin() + kIdRom)) return false;
    return chip.readProtected && chip.smartEnabled;
  }

  VirtualClock clock;
  VirtualWriter writer{clock};
  Station station;
  LeanOperator op{clock};
  test::FakeControls controls;
  Link link{station, op, clock};
  Context ctx{station, link, controls, op, {}};
  test::FaultOnCodePort* faultPort = nullptr;
  std::filesystem::path dir;
  test::Bytes code;
  int shownThisCycle = 0;
};

TEST_F(SoakTest, ThousandsOfChipsWithSeededFaults) {
  const std::uint64_t seed = SeedFromEnvironment();
  const int cycles = CyclesFromEnvironment();
  std::printf("soak: seed %llu (replay with KVL_SOAK_SEED=%llu), %d cycles\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed),
              cycles);
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_int_distribution<std::size_t> pickKind(0, kKinds.size() - 1);
  std::uniform_int_distribution<std::size_t> pickStep(0, kSteps.size() - 1);
  std::uniform_int_distribution<std::uint32_t> pickCell(0, kCodeSize - 1);

  ASSERT_NO_FATAL_FAILURE(DownloadUntilConfirmed());

  std::map<Kind, int> injected, shown;
  int goodChips = 0, badChips = 0, lineFailures = 0;
  Micros cleanCycle{0}, longestCycle{0};
  std::size_t heapAt100 = 0, heapPeakAfter100 = 0;

  for (int cycle = 0; cycle < cycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle) + ", seed " + std::to_string(seed));
    const Kind kind = chance(rng) < 0.05 ? kKinds[pickKind(rng)] : Kind::kNone;
    const std::uint8_t step = kSteps[pickStep(rng)];
    const std::uint32_t cell = pickCell(rng);
    if (kind != Kind::kNone) ++injected[kind];
    shownThisCycle = 0;

    // Between chips: the operator changes the chip (two seconds, long enough for a busy
    // line to drop); the writer may restart or a fresh download may be spoiled.
    clock.Sleep(milliseconds(2000));
    writer.InsertChip(ChipKind::kMtp);
    if (kind == Kind::kReset) {
      writer.AnnounceReset();
      RunResetListener(ctx, {});
      ASSERT_FALSE(station.CodeDownloaded) << "the reset went unnoticed";
      ++shown[kind];
      ASSERT_NO_FATAL_FAILURE(DownloadUntilConfirmed());
    } else if (kind == Kind::kSum || kind == Kind::kDrop) {
      station.CodeDownloaded = false;
      writer.InjectFault(kind == Kind::kSum ? Fault::kWrongSum : Fault::kDroppedBytes);
      Run(kDownloadCode);
      ASSERT_FALSE(station.CodeDownloaded) << "a spoiled download was confirmed";
      if (shownThisCycle > 0) ++shown[kind];
      ASSERT_NO_FATAL_FAILURE(DownloadUntilConfirmed());
    } else if (kind == Kind::kDirty) {
      writer.DirtyChip(cell);
    } else if (kind != Kind::kNone) {
      faultPort->faults[step] = StepFault(kind);
    }

    const auto id = static_cast<std::uint32_t>(std::stoul(controls.Text(id::kIdStart)));
    const std::uint32_t successes = station.SuccessCount;
    const std::uint32_t failures = station.FailureCount;
    shownThisCycle = 0;
    const Micros start = clock.Now();
    Run(kAutoProgramCode);
    const Micros took = clock.Now() - start;
    faultPort->faults.clear();
    writer.ClearFaults();

    const bool good = ChipIsGood(id);
    const bool pcSuccess = op.last == text::kAutoProgramDone;
    if (kind == Kind::kBusy || (kind != Kind::kNone && kind != Kind::kReset &&
                                kind != Kind::kSum && kind != Kind::kDrop && shownThisCycle > 0)) {
      ++shown[kind];
    }
    if (kind == Kind::kDirty && !good) ++shown[kind];

    // The PC's counts against the writer's truth.
    ASSERT_EQ(pcSuccess, good) << KindName(kind) << " at " << int(step) << ": " << op.last;
    ASSERT_EQ(station.SuccessCount - successes, good ? 1u : 0u);
    const bool chipFailed = !good && ChipFault(kind);
    ASSERT_EQ(station.FailureCount - failures, chipFailed ? 1u : 0u)
        << KindName(kind) << " at " << int(step) << ": " << op.last;
    if (!good && !ChipFault(kind)) {
      ASSERT_NE(kind, Kind::kNone) << "a chip failed without a fault: " << op.last;
      ++lineFailures;
    }
    good ? ++goodChips : (chipFailed ? ++badChips : 0);
    ASSERT_FALSE(station.BusyFlag);
    ASSERT_FALSE(station.AutoProgramming);

    // Time: a clean cycle always takes the same; a faulted one at most one failing step more.
    if (kind == Kind::kNone && cleanCycle == Micros{0}) cleanCycle = took;
    if (kind == Kind::kNone) {
      ASSERT_EQ(took, cleanCycle);
    }
    if (cleanCycle != Micros{0}) {
      ASSERT_LE(took, cleanCycle + kFailedStepLimit);
    }
    longestCycle = std::max(longestCycle, took);

    if (cycle == 99) heapAt100 = HeapInUse();
    if (cycle >= 100) heapPeakAfter100 = std::max(heapPeakAfter100, HeapInUse());
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("soak: %d cycles, seed %llu\n", cycles, static_cast<unsigned long long>(seed));
  for (Kind k : kKinds) {
    std::printf("soak:   fault %-8s injected %4d, shown %4d\n", KindName(k), injected[k], shown[k]);
  }
  std::printf("soak: writer truth: %d good, %d failed by the chip, %d stopped by the line\n",
              goodChips, badChips, lineFailures);
  std::printf("soak: PC counts: %u successes, %u failures\n", station.SuccessCount,
              station.FailureCount);
  std::printf("soak: clean cycle %lld ms, longest %lld ms (virtual)\n",
              static_cast<long long>(cleanCycle.count() / 1000),
              static_cast<long long>(longestCycle.count() / 1000));
  std::printf("soak: heap in use after cycle 100: %zu bytes, peak later: %zu; peak RSS %ld KiB\n",
              heapAt100, heapPeakAfter100, usage.ru_maxrss);

  EXPECT_EQ(station.SuccessCount, static_cast<std::uint32_t>(goodChips));
  EXPECT_EQ(station.FailureCount, static_cast<std::uint32_t>(badChips));
  if (cycles > 100) {
    EXPECT_LE(heapPeakAfter100, heapAt100 + 64 * 1024) << "memory grows";
  }
  for (Kind k : kKinds) {
    if (injected[k] > 0) {
      EXPECT_GT(shown[k], 0) << KindName(k) << " was never shown";
    }
  }
}

}  // namespace
}  // namespace kvl
