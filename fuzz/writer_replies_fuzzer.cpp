// The PC side facing a writer whose every reply byte comes from the fuzz input, on the
// virtual clock: detection with the configuration read, the configuration read alone, and
// every operation of the operation table (download, auto-programming in both sequences,
// checksums, verify, blank check, chip copies, protections, ID code, password change, HEX
// save, memory view). Input: operation, option bits, switches, range, then the replies.
// Whatever the writer says, the operation ends, the worker's flags are back at rest, and
// nothing is read or written outside the station's buffers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/detection.h"
#include "config/read_configuration.h"
#include "fuzz_port.h"
#include "fuzz_station.h"
#include "ops/run_operation.h"

namespace {

using namespace kvl;

// 0 is detection, 1 the configuration read; the rest are operation codes.
constexpr std::uint8_t kOperations[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                        14, 15, 18, 26, 28, 39, 40, 41, 43, 50, 51, 52, 53,
                                        54, 55, 56, 57, 8,  8,  8,  8};
constexpr std::size_t kHeader = 5;

struct Harness {
  fuzz::FuzzStation fs;
  fuzz::Replies replies;
  fuzz::FuzzPortOpener opener{replies, fs.clock};
  std::string binPath;

  Harness() {
    const std::string dir = fuzz::MakeScratchDirectory();
    binPath = dir + "/code.bin";
    std::FILE* f = std::fopen(binPath.c_str(), "wb");
    if (f == nullptr) std::abort();
    for (int i = 0; i < 0x100; ++i) std::fputc(i * 7, f);
    std::fclose(f);
    fs.op.savePath = dir + "/saved.hex";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  if (size < kHeader) return 0;
  fuzz::FuzzStation& fs = h.fs;
  fs.Reset();
  Station& st = fs.station;
  if (!st.Port) st.Port = h.opener.Open("COM1", nullptr);

  const std::uint8_t operation = kOperations[data[0] % sizeof kOperations];
  const std::uint8_t switches = data[2];
  st.Block.WriteSignature();
  st.Block.SetOptions(data[1]);
  st.Block.SetChipType((switches & 0x02) ? kChipMtp : kChipOtp);
  st.Block.SetFlags(static_cast<std::uint8_t>(switches & 0x1C));
  fs.controls.SetChecked(id::kDebugMode, (switches & 0x01) != 0);
  fs.controls.SetChecked(id::kIdEnable, (switches & 0x10) != 0);
  fs.controls.SetText(id::kIdRomAddress, "0FC00");
  fs.controls.SetText(id::kIdStart, "1");
  fs.controls.SetText(id::kIdStep, "1");
  fs.controls.SetText(id::kFilePath, h.binPath);
  const std::uint32_t start = data[3] & 0x0F;
  const std::uint32_t end = start + ((data[4] << 2) & 0x3FF);
  st.Range = {start, end};
  st.CheckedRange = st.Range;
  st.Block.SetStart(start);
  st.Block.SetEnd(end);
  h.replies.Reset(data + kHeader, size - kHeader);
  h.replies.dsrOn = (switches & 0x20) != 0;
  h.replies.autoEcho = (switches & 0x40) == 0;

  if (operation == 0) {
    DetectWriter(fs.ctx, h.opener, "COM1", [&] { ReadConfiguration(fs.ctx); });
  } else if (operation == 1) {
    ReadConfiguration(fs.ctx);
  } else {
    st.Block.SetOperation(operation);
    RunOperation(fs.ctx);
  }

  if (st.BusyFlag || st.AutoProgramming) std::abort();  // the worker must come to rest
  return 0;
}
