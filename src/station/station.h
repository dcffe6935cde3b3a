#pragma once
// The PC side attached to one writer: every record, buffer and flag that the operations
// share. The front end owns one Station and hands it to the operations; each test makes a
// fresh one. Flags that one thread writes and another reads are atomic.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/serial_port.h"
#include "station/code_view_page.h"
#include "station/command_block.h"
#include "station/load_notes.h"

namespace kvl {

inline constexpr std::size_t kImageSize = 1u << 20;  // 1 MiB, one byte per target address
inline constexpr std::uint8_t kErased = 0xFF;

// An inclusive address range.
struct AddressRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0x1FFF;
  friend bool operator==(const AddressRange&, const AddressRange&) = default;
};

class Station {
 public:
  Station();

  CommandBlock Block;

  // Shared flags.
  std::atomic<bool> LinkFailed{false};
  std::atomic<bool> PortStarted{false};
  std::atomic<bool> WriterFound{false};
  std::atomic<bool> BusyFlag{false};
  std::atomic<bool> AbortRequested{false};
  std::atomic<bool> AutoProgramming{false};
  std::atomic<bool> FailureCountArmed{false};
  std::atomic<bool> CodeDownloaded{false};
  std::atomic<bool> MemoryRewritten{false};
  // Timer 0: armed by failed exchanges and probes; its ticks start the reset listener.
  std::atomic<bool> RetryTimerArmed{false};

  // The PC's image of the chip's program memory, and the scrambled copy being streamed.
  std::vector<std::uint8_t> CodeBuffer;
  std::vector<std::uint8_t> TransmitImage;

  // What the last code-file load passed over (empty unless it succeeded).
  LoadNotes LastLoadNotes;

  AddressRange Range;         // the operator's address range, as last read from the boxes
  AddressRange CheckedRange;  // the range last confirmed to match the writer's memory

  // The counter maximum of the counter dialog, sent while its switch is on.
  std::uint32_t CounterMaximum = 0;

  // The PC-side copies of the writer's burn counts and ID code settings: filled by the
  // configuration read, used and changed by the counter and ID code operations.
  std::uint32_t SuccessCount = 0;
  std::uint32_t FailureCount = 0;
  std::uint32_t IdRomAddress = 0;
  std::uint32_t IdStartValue = 0;
  std::uint32_t IdStep = 0;

  // The memory view's display address: the first address of the page it shows, a multiple
  // of 16 in 0x00000..0xFFF00. Set to 0 when the view is first opened.
  std::atomic<std::int32_t> ViewAddress{0};

  std::array<std::uint8_t, 8> PasswordBuffer{};  // the operation password last typed
  std::array<std::uint8_t, 8> ProductCode{};     // key of the download stream

  // The memory view's page: row labels and cells.
  CodeViewPage MemoryView;

  // The one open port; null before the first open and after a failed one.
  std::unique_ptr<SerialPort> Port;

  void FillCodeBuffer() { std::fill(CodeBuffer.begin(), CodeBuffer.end(), kErased); }
  void FillTransmitImage() { std::fill(TransmitImage.begin(), TransmitImage.end(), kErased); }
};

}  // namespace kvl
