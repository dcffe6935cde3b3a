// The code-file loader, the whole path from the file named in the path box into the
// station: the first input byte picks the extension (HEX, OBJ, BIN or locked KVL), the rest
// is the file. Any load must end with the buffer, range and boxes either filled from the
// file or left as they were, never with a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "code/code_loader.h"
#include "fuzz_station.h"

namespace {

using namespace kvl;

constexpr const char* kExtensions[] = {".hex", ".obj", ".bin", ".kvl", ".HEX", ".txt"};

struct Harness {
  fuzz::FuzzStation fs;
  std::string dir;
  std::vector<std::uint8_t> scratch;  // the loader's scratch image, kept between inputs
  Harness() : dir(fuzz::MakeScratchDirectory()) {}
};

Harness& TheHarness() {
  static Harness harness;
  return harness;
}

// The locked-file password check: the operator typed "fuzzpw" and the writer accepted it.
bool AcceptPassword(Context& ctx) {
  ctx.station.PasswordBuffer = {'f', 'u', 'z', 'z', 'p', 'w', 0, 0};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Harness& h = TheHarness();
  h.fs.Reset();
  const std::string path =
      h.dir + "/code" + kExtensions[data[0] % (sizeof kExtensions / sizeof kExtensions[0])];
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  h.fs.controls.SetText(id::kFilePath, path);

  LoadCodeFile(h.fs.ctx, AcceptPassword, h.scratch);

  // A load that succeeded named a range inside the buffer; one that failed said so.
  const Station& st = h.fs.station;
  if (!st.LinkFailed && st.Range.end > 0xFFFF) std::abort();
  return 0;
}
