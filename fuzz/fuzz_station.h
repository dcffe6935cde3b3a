#pragma once
// One station per fuzzing process, reused for every input: building a fresh one costs two
// 1 MiB buffers per input, which would hold the run to about a thousand inputs a second.
// Reset() puts back only what an input can have touched: the flags, the command block, the
// ranges, the counters, the low part of the two images the targets keep their ranges in,
// and the controls.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "link/context.h"
#include "platform/clock.h"
#include "station/control_ids.h"
#include "station/operator.h"
#include "support/fake_controls.h"

namespace kvl::fuzz {

// The targets keep every address range below this, so only this much of each image can
// change between inputs.
inline constexpr std::size_t kTouchedImage = 0x10000;

// Answers every question Yes / OK and every dialog with the same values; remembers nothing.
class QuietOperator : public Operator {
 public:
  void SetStatusText(const std::string&) override {}
  Answer MessageBox(const std::string&, const std::string&, Icon, Buttons buttons) override {
    return buttons == Buttons::kYesNo ? Answer::kYes : Answer::kOk;
  }
  std::optional<std::string> AskPassword() override { return std::string("fuzzpw"); }
  std::optional<std::string> AskNewPassword() override { return std::string("newpw"); }
  std::optional<std::string> ChooseFileToSave(const std::string&) override {
    if (savePath.empty()) return std::nullopt;
    return savePath;
  }
  std::string savePath;  // where a HEX save goes; empty cancels the dialog
};

// A private folder for the files a target writes, in memory (/dev/shm) where there is one.
inline std::string MakeScratchDirectory() {
  char inMemory[] = "/dev/shm/kvl-fuzz-XXXXXX";
  if (const char* dir = mkdtemp(inMemory)) return dir;
  char onDisk[] = "/tmp/kvl-fuzz-XXXXXX";
  if (const char* dir = mkdtemp(onDisk)) return dir;
  std::abort();
}

struct FuzzStation {
  VirtualClock clock;
  Station station;
  QuietOperator op;
  test::FakeControls controls;
  Link link{station, op, clock};
  Context ctx{station, link, controls, op, {}};

  void Reset() {
    Station& st = station;
    st.Block = CommandBlock{};
    st.LinkFailed = false;
    st.PortStarted = true;
    st.WriterFound = true;
    st.BusyFlag = false;
    st.AbortRequested = false;
    st.AutoProgramming = false;
    st.FailureCountArmed = false;
    st.CodeDownloaded = false;
    st.MemoryRewritten = false;
    st.RetryTimerArmed = false;
    std::fill_n(st.CodeBuffer.begin(), kTouchedImage, kErased);
    std::fill_n(st.TransmitImage.begin(), kTouchedImage, kErased);
    st.Range = AddressRange{};
    st.CheckedRange = AddressRange{};
    st.CounterMaximum = st.SuccessCount = st.FailureCount = 0;
    st.IdRomAddress = st.IdStartValue = st.IdStep = 0;
    st.ViewAddress = 0;
    st.PasswordBuffer = {};
    st.ProductCode = {};
    controls.texts.clear();
    controls.checked.clear();
    controls.disabled.clear();
    controls.hidden.clear();
  }
};

}  // namespace kvl::fuzz
