// Loading an Intel HEX file that carries 1 MiB of data (16-bit addresses with extended
// segment records, as srec_cat writes them), timed next to `objcopy -I ihex -O binary` on
// the same file in the same run. The loader's target: at most half of objcopy's time.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "code/code_loader.h"
#include "link/context.h"
#include "station/control_ids.h"
#include "support/fake_controls.h"
#include "support/recording_operator.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

// Runs a program (looked up in PATH) and waits for it; true when it exited with 0.
bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Timing {
  double fastest = 0;
  double median = 0;
};

// Both are shown: the fastest run is the least disturbed by other work on the machine.
template <typename F>
Timing Time(F&& once) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    once();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "kvl-bench-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const std::string bin = (dir / "image.bin").string();
  const std::string hex = (dir / "image.hex").string();
  const std::string back = (dir / "objcopy.bin").string();

  std::vector<std::uint8_t> image(kvl::kImageSize);
  std::mt19937 random(1);
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  std::ofstream(bin, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                             static_cast<std::streamsize>(image.size()));
  // Address length 3 is srec_cat's 16-bit addressing with extended segment records.
  if (!Run({"srec_cat", bin, "-binary", "-o", hex, "-intel", "-address-length=3"})) {
    std::fprintf(stderr, "srec_cat failed or is not installed\n");
    return 1;
  }

  kvl::VirtualClock clock;
  kvl::Station station;
  kvl::test::RecordingOperator op;
  kvl::test::FakeControls controls;
  kvl::Link link(station, op, clock);
  kvl::Context ctx{station, link, controls, op, {}};
  controls.SetText(kvl::id::kFilePath, hex);
  const kvl::PasswordCheck noPassword = [](kvl::Context&) { return false; };

  const Timing loader = Time([&] { kvl::LoadCodeFile(ctx, noPassword); });
  if (station.LinkFailed || station.CodeBuffer != image) {
    std::fprintf(stderr, "the loader did not reproduce the image: %s\n", op.LastStatus().c_str());
    return 1;
  }
  bool objcopyOk = true;
  const Timing objcopy = Time(
      [&] { objcopyOk = Run({"objcopy", "-I", "ihex", "-O", "binary", hex, back}) && objcopyOk; });

  std::printf("HEX file: %ju bytes carrying %zu bytes of data\n",
              static_cast<std::uintmax_t>(fs::file_size(hex)), image.size());
  std::printf("%d runs each               fastest     median\n", kRuns);
  std::printf("kvlwriter loader:          %8.2f ms %8.2f ms\n", loader.fastest, loader.median);
  if (!objcopyOk) {
    std::printf("objcopy -I ihex -O binary: failed or not installed\n");
  } else {
    std::printf("objcopy -I ihex -O binary: %8.2f ms %8.2f ms\n", objcopy.fastest, objcopy.median);
    std::printf("loader / objcopy:          %8.2f    %8.2f    (target at most 0.50)\n",
                loader.fastest / objcopy.fastest, loader.median / objcopy.median);
  }
  fs::remove_all(dir);
  return 0;
}
