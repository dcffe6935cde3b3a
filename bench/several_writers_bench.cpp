// Four writers at once against one: four kvlwriter-sim --realistic processes (each on its own
// pseudo-terminal, working and pacing its line as the hardware does) downloading 16 KiB and
// programming and verifying a series of chips through one kvlwriter-cli with four --port,
// against the same with one writer. The command line paces its own writes at the line rate
// (KVLWRITER_PACE_LINE=1), as it would on a real port. Reports:
//   wall_1_s, wall_4_s  the command line's wall time with one and with four writers;
//   ratio               wall_4_s / wall_1_s; target at most 1.1;
//   cpu_1_s, cpu_4_s    CPU time (user + system) of the command line process (getrusage of
//                       the child), and cpu_4_percent of it over wall_4_s.
// KVL_BENCH_CHIPS=N changes the series (default 3).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kCodeSize = 16 * 1024;

// 16 KiB of code at 0000 as Intel HEX.
std::string CodeHex() {
  std::string hex;
  char text[16];
  for (std::size_t at = 0; at < kCodeSize; at += 16) {
    unsigned sum = 0x10 + ((at >> 8) & 0xFF) + (at & 0xFF);
    std::snprintf(text, sizeof text, ":10%04zX00", at);
    hex += text;
    for (std::size_t i = 0; i < 16; ++i) {
      const unsigned byte = static_cast<unsigned>((at + i) * 13 + 7) & 0xFF;
      sum += byte;
      std::snprintf(text, sizeof text, "%02X", byte);
      hex += text;
    }
    std::snprintf(text, sizeof text, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    hex += text;
  }
  return hex + ":00000001FF\r\n";
}

struct Run {
  bool ok = false;
  double wallSeconds = 0;
  double cpuSeconds = 0;
  std::string output;
};

// Runs the command line with args, its output into a file; times it and takes its rusage.
Run RunCli(const std::vector<std::string>& args, const fs::path& outputFile) {
  Run run;
  const auto start = SteadyClock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, STDIN_FILENO);
    std::vector<char*> argv{const_cast<char*>(KVLWRITER_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KVLWRITER_CLI, argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallSeconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(outputFile);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

// The writers' series through one command line on the first count devices.
Run RunSeries(const std::vector<std::string>& devices, std::size_t count, const fs::path& dir,
              const std::string& chips) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < count; ++i) args.insert(args.end(), {"--port", devices[i]});
  args.insert(args.end(), {"-q", "--password", "", "--yes", "--auto", "verify", "download",
                           (dir / "code.hex").string(), "program", "--count", chips});
  return RunCli(args, dir / ("output-" + std::to_string(count) + ".txt"));
}

void BM_FourWritersAgainstOne(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("kvl-bench-writers-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "code.hex", std::ios::binary) << CodeHex();
  setenv("KVLWRITER_PACE_LINE", "1", 1);
  setenv("KVLWRITER_CONFIG_DIR", dir.c_str(), 1);
  const char* chipsSetting = std::getenv("KVL_BENCH_CHIPS");
  const std::string chips = chipsSetting && *chipsSetting ? chipsSetting : "3";

  std::vector<std::unique_ptr<kvl::test::ChildProcess>> sims;
  std::vector<std::string> devices;
  const std::string marker = "virtual writer on ";
  for (int i = 0; i < 4; ++i) {
    auto& sim = *sims.emplace_back(
        std::make_unique<kvl::test::ChildProcess>(KVLWRITER_SIM, std::vector<std::string>{"--realistic"}));
    if (!sim.WaitFor("\n")) {
      state.SkipWithError("kvlwriter-sim did not start");
      return;
    }
    const auto at = sim.output.find(marker);
    devices.push_back(
        sim.output.substr(at + marker.size(), sim.output.find('\n', at) - at - marker.size()));
  }

  for (auto _ : state) {
    const Run one = RunSeries(devices, 1, dir, chips);
    const Run four = RunSeries(devices, 4, dir, chips);
    if (!one.ok || !four.ok) {
      state.SkipWithError(("a series failed:\n" + one.output + "\n" + four.output).c_str());
      break;
    }
    state.counters["wall_1_s"] = one.wallSeconds;
    state.counters["wall_4_s"] = four.wallSeconds;
    state.counters["ratio"] = four.wallSeconds / one.wallSeconds;
    state.counters["cpu_1_s"] = one.cpuSeconds;
    state.counters["cpu_4_s"] = four.cpuSeconds;
    state.counters["cpu_4_percent"] = 100.0 * four.cpuSeconds / four.wallSeconds;
  }
  for (auto& sim : sims) {
    sim->Send("quit\n");
    sim->WaitExit();
  }
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_FourWritersAgainstOne)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
