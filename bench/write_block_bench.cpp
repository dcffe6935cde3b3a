// CPU and wall time of streaming 64 KiB through WriteBlock in 3-byte pieces into a
// pseudo-terminal whose other end drains it. The primitives must never spin: the target is
// well under 100 ms of CPU for the whole stream.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "link/link.h"
#include "platform/posix_serial_port.h"
#include "platform/pty_pair.h"  // tests/platform
#include "support/recording_operator.h"

namespace {

void BM_WriteBlockStream64KiB(benchmark::State& state) {
  kvl::test::PtyPair pty;
  if (!pty.Ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::atomic<bool> stop{false};
  std::thread drain([&] {
    while (!stop) pty.Receive(65536, std::chrono::milliseconds(20));
  });
  kvl::Station station;
  station.Port = kvl::PosixSerialPort::Open("COM1", pty.SlavePath());
  station.Port->ApplyLineSettings();
  kvl::test::RecordingOperator op;
  kvl::RealClock clock;
  kvl::Link link(station, op, clock);
  std::vector<std::uint8_t> data(64 * 1024, 0x5A);
  for (auto _ : state) {
    std::size_t written = 0;
    for (std::size_t a = 0; a < data.size(); a += 3) {
      written += link.WriteBlock(data.data() + a, std::min<std::size_t>(3, data.size() - a));
    }
    benchmark::DoNotOptimize(written);
    if (written != data.size()) state.SkipWithError("short stream");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  stop = true;
  drain.join();
}

}  // namespace

BENCHMARK(BM_WriteBlockStream64KiB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_MAIN();
