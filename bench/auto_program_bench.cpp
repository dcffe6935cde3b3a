// Wall time of one auto-programming cycle of 8 KiB (blank check, erase, program, verify,
// SMART, LDC, read and hardware protection) against the instant in-process writer. The
// pauses between steps and the writer's answers elapse on a virtual clock, so the wall time is
// the cycle's own cost: the PC side plus the modelled writer. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include "link/context.h"
#include "ops/run_operation.h"
#include "sim/sim_port.h"
#include "sim/virtual_writer.h"
#include "support/fake_controls.h"

namespace {

class QuietOperator : public kvl::Operator {
 public:
  void SetStatusText(const std::string&) override {}
  kvl::Answer MessageBox(const std::string&, const std::string&, kvl::Icon,
                         kvl::Buttons) override {
    return kvl::Answer::kOk;
  }
};

void BM_AutoProgram8KiB(benchmark::State& state) {
  kvl::VirtualClock clock;
  kvl::VirtualWriter writer(clock);
  kvl::Station station;
  station.Port = std::make_unique<kvl::SimPort>(writer, clock);
  station.PortStarted = true;
  station.WriterFound = true;
  station.Block.WriteSignature();
  station.Block.SetChipType(kvl::kChipMtp);
  station.Block.SetOptions(0x3F);
  station.Block.SetFlags(kvl::flag_bit::kBuzzerOn);
  QuietOperator op;
  kvl::test::FakeControls controls;
  kvl::Link link(station, op, clock);
  kvl::Context ctx{station, link, controls, op, {}};

  constexpr std::uint32_t kSize = 8 * 1024;
  for (std::uint32_t a = 0; a < kSize; ++a) {
    station.CodeBuffer[a] = static_cast<std::uint8_t>(a * 7 + 3);
  }
  writer.WithState([&](kvl::WriterState& s) {
    std::copy_n(station.CodeBuffer.begin(), kSize, s.memory.begin());
  });
  station.Range = {0, kSize - 1};

  std::int64_t virtualMicros = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writer.InsertChip(kvl::ChipKind::kMtp);
    const auto before = clock.Now();
    state.ResumeTiming();
    station.Block.SetOperation(8);
    kvl::RunOperation(ctx);
    state.PauseTiming();
    virtualMicros += (clock.Now() - before).count();
    if (station.LinkFailed) state.SkipWithError("auto-programming failed");
    state.ResumeTiming();
  }
  state.counters["virtual_ms_per_cycle"] = benchmark::Counter(
      static_cast<double>(virtualMicros) / 1000.0 / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_AutoProgram8KiB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
