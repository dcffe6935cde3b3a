// The locked-file reader: the input is a whole ".kvl" file, read with the password "fuzzpw"
// already confirmed. It either unlocks an image whose sum matches its header or shows why
// not; it never reads or writes past the image it was given.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "code/locked_file.h"
#include "fuzz_station.h"

namespace {

using namespace kvl;

struct Harness {
  fuzz::FuzzStation fs;
  std::string path;
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kImageSize, kErased);
  Harness() : path(fuzz::MakeScratchDirectory() + "/code.kvl") {}
};

bool AcceptPassword(Context& ctx) {
  ctx.station.PasswordBuffer = {'f', 'u', 'z', 'z', 'p', 'w', 0, 0};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  h.fs.Reset();
  std::FILE* f = std::fopen(h.path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  const std::optional<std::uint32_t> length =
      ReadLockedFile(h.fs.ctx, h.path, AcceptPassword, h.image);
  if (length) {
    if (*length == 0 || *length > 0x10000 || h.image.size() != kImageSize) std::abort();
    std::fill_n(h.image.begin(), *length, kErased);
  } else if (!h.fs.station.LinkFailed) {
    std::abort();  // a refused file must be reported as a failure
  }
  return 0;
}
