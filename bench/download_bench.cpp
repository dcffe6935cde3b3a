// A 64 KiB download to kvlwriter-sim --realistic (a separate process on a pseudo-terminal)
// with the port pacing its writes at the line rate, run on the worker thread. Reports, besides the whole operation's
// wall and CPU time:
//   stream_ratio  the stream's wall time (first to last 3-byte write) over the line time of
//                 the bytes sent at 38400 baud, 11 bits per byte; target at most 1.03;
//   pauses_s      the pauses the program itself takes (on its clock) during the download;
//   cpu_percent   CPU time of this (the PC) process over the operation's wall time; target
//                 at most 2 %.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "link/context.h"
#include "ops/run_operation.h"
#include "ops/worker.h"
#include "platform/posix_serial_port.h"
#include "station/control_ids.h"
#include "support/child_process.h"
#include "support/fake_controls.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The real clock, adding up every pause taken through it.
class CountingClock : public kvl::Clock {
 public:
  std::chrono::microseconds Now() const override { return real_.Now(); }
  void Sleep(std::chrono::microseconds d) override {
    paused += d;
    real_.Sleep(d);
  }
  std::chrono::microseconds paused{0};

 private:
  kvl::RealClock real_;
};

// Times the stream from its first progress report to its last.
class StreamTimingOperator : public kvl::Operator {
 public:
  void SetStatusText(const std::string&) override {}
  kvl::Answer MessageBox(const std::string&, const std::string&, kvl::Icon,
                         kvl::Buttons) override {
    return kvl::Answer::kOk;
  }
  void ReportProgress(const kvl::Progress& p) override {
    if (p.stage != "download") return;
    if (!first) first = SteadyClock::now();
    last = SteadyClock::now();
    firstDone = firstDone ? firstDone : p.done;
    lastDone = p.done;
  }
  std::optional<SteadyClock::time_point> first;
  SteadyClock::time_point last;
  std::size_t firstDone = 0;
  std::size_t lastDone = 0;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_Download64KiBRealistic(benchmark::State& state) {
  kvl::test::ChildProcess sim(KVLWRITER_SIM, {"--realistic"});
  const std::string marker = "virtual writer on ";
  if (!sim.WaitFor("\n")) {
    state.SkipWithError("kvlwriter-sim did not start");
    return;
  }
  const auto at = sim.output.find(marker);
  const std::string device =
      sim.output.substr(at + marker.size(), sim.output.find('\n', at) - at - marker.size());

  setenv("KVLWRITER_PACE_LINE", "1", 1);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "kvl-bench-64k.bin";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 65536; ++i) out.put(static_cast<char>(i * 13 + 7));
  }

  kvl::Station station;
  station.Port = kvl::PosixSerialPort::Open("COM1", device, nullptr);
  if (!station.Port) {
    state.SkipWithError("cannot open the simulator's device");
    return;
  }
  station.PortStarted = true;
  station.WriterFound = true;
  station.Block.WriteSignature();
  CountingClock clock;
  StreamTimingOperator op;
  kvl::test::FakeControls controls;
  controls.SetText(kvl::id::kFilePath, file.string());
  kvl::Link link(station, op, clock);
  kvl::Context ctx{station, link, controls, op, {}};
  kvl::Worker worker;

  for (auto _ : state) {
    const double cpuBefore = CpuSeconds();
    const auto start = SteadyClock::now();
    // On the worker thread, with the scheduling it asks for, as in the program.
    worker.Submit(kvl::JobKind::kOperation, [&] {
      station.Block.SetOperation(2);
      kvl::RunOperation(ctx);
    });
    worker.WaitIdle();
    const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    const double cpu = CpuSeconds() - cpuBefore;
    if (!station.CodeDownloaded || !op.first) state.SkipWithError("download failed");
    // The stream between the first and last report carried lastDone - firstDone bytes.
    const double streamWall = std::chrono::duration<double>(op.last - *op.first).count();
    const double lineTime = static_cast<double>(op.lastDone - op.firstDone) * 11.0 / 38400.0;
    state.counters["wall_s"] = wall;
    state.counters["stream_ratio"] = streamWall / lineTime;
    state.counters["pauses_s"] = std::chrono::duration<double>(clock.paused).count();
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
  }
  std::filesystem::remove(file);
  sim.Send("quit\n");
  sim.WaitExit();
}

}  // namespace

BENCHMARK(BM_Download64KiBRealistic)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
