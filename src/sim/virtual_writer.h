#pragma once
// The virtual writer: a model of the writer's firmware as a state machine over bytes.
// Bytes from the PC go in through Receive(); what the writer sends waits in an output queue,
// each byte stamped with the time (on the writer's Clock) at which it has arrived at the PC.
// Two drivers move the bytes: SimPort (in-process, virtual clock) and PtyWriterServer (a
// pseudo-terminal, real time).
//
// What the writer does, command by command (every command block is taken descrambled with
// the send key and echoed with the echo key; the echo is followed by "OK", or by "NO" when
// the writer is locked and the command is not one of 1, 29, 33, 37, 42, or when the code is
// unknown; nothing below the echo is sent after a "NO". The signature is not checked, so
// a block the PC filled unusually still gets its answer; the trace notes it):
//   1, 50..57   nothing more (link test, code-view link-ups).
//   2           takes the download stream: ceil(len/3)*3 bytes, XOR-descrambled with the
//               product code from the start address; bytes past the end address are dropped.
//   3, 16, 22   read programmer memory / socket chip / master chip: "OK", the bytes of the
//               range, their 16-bit sum (big-endian). A read-protected chip reads 0x00.
//   4, 5        chip / programmer memory checksum: "OK", progress reports, 16-bit sum.
//               Code 5 sends one report for a one-address range, code 4 none.
//   6, 9, 25    blank check / verify chip / verify master chip against programmer memory:
//               "OK", progress reports each naming the next address to examine, ending with
//               end+1 on success; on a failing cell its address is the last report.
//   7           erase: MTP chip to 0xFF (read, LDC protection and SMART cleared); "NO" for an
//               OTP or hardware-write-protected chip.
//   10, 43      enable SMART; 11 read protection; 12 LDC protection; 13 hardware write
//               protection: "OK", or "NO" for an OTP chip where the feature is MTP-only (10,
//               43, 13).
//   14, 26      copy socket / master chip into programmer memory: "OK", progress reports,
//               16-bit sum of what was copied.
//   18, 21      program socket / master chip from programmer memory: "OK", progress
//               reports (only when start < end), then "OK" when the chip now holds the range,
//               else "NO". OTP cells only lose bits; a write-protected chip takes nothing.
//   20, 23      initialise programmer memory (to 0xFF) / prepare it for the master chip
//               (checks the 16-bit value against the memory's sum over the range): "OK"/"NO".
//   28          change password: "OK" when a password check (29) succeeded within the last
//               five minutes, "ET" when it is older, "NO" when there was none.
//   29          check password: "OK" or "NO".
//   30          EEPROM initialisation: stores the block's defaults and product code, clears
//               the password, answers seven "OK"s (one per stage).
//   31, 32      store ID code / counter settings: two "OK"s. 33 lock bit, 34 buzzer bit,
//               35 counter := 0, 36 pause bit: one "OK". 38 master chip configuration:
//               stores the programming record, flags, ID code record and (when its maximum
//               is enabled) the counter record; one "OK".
//   37          configuration read: "OK", programming record (3), "OK", flags (1), "OK",
//               ID code record (7), "OK", counter record (6), "OK".
//   39          write the ID code: "OK", then "OK" when the 24-bit start value was written
//               big-endian at the ROM address, "NO" otherwise.
//   40          direct programming: "OK", then takes ceil(len/8)*8 bytes XOR-descrambled with
//               the product code from the start address, programs them, answers "OK"/"NO".
//   41          initialise programmer storage (to 0xFF): "OK".
//   42          product code: its 8 bytes.
// Chip commands with no chip in the socket answer "NO" in place of the first reply and send
// nothing more (40 still takes its stream, then answers "NO"). Progress reports are 3-byte big-endian addresses, one per 1 KiB step
// (4 KiB for copies). A partial command block or stream that sees no byte for
// kReceiveGapTimeout is abandoned; an abandoned direct-programming stream is answered "NO".
// A reset ("KVL20ARESET", sent unprompted) loses the programmer memory and any work under
// way; the EEPROM and the chips keep their contents. Programming from the PC does not
// advance the writer's own counter (it counts offline programming only). The checksum the
// PC sends with 2 and 40 is not judged: the memory checksum (5) and the verdict of 40
// (the chip holds what came) are what confirm a transfer.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/faults.h"
#include "sim/writer_state.h"
#include "station/command_block.h"

namespace kvl {

enum class TimingProfile {
  kInstant,    // every answer is available the moment the command arrives
  kRealistic,  // working times, and output paced at 38400 baud, 11 bits per byte
};

class VirtualWriter {
 public:
  using Micros = std::chrono::microseconds;
  static constexpr Micros kReceiveGapTimeout{150'000};
  static constexpr Micros kPasswordChangeWindow{300'000'000};

  explicit VirtualWriter(Clock& clock, TimingProfile profile = TimingProfile::kInstant,
                         std::size_t chipSize = kDefaultChipSize);

  // --- the wire ---
  // Bytes from the PC, arriving now (on the writer's clock).
  void Receive(const std::uint8_t* data, std::size_t n);
  // By default Receive and Poll both end a partial input after a quiet gap. A driver that
  // cannot tell when bytes arrived (a pty read by a thread that may run late) calls this, and
  // then calls Poll only when it has seen the line empty; Receive no longer judges gaps.
  void JudgeGapsOnPollOnly();
  // Acts on what is due by now: abandons input that stopped arriving.
  void Poll();
  // When Poll() next has something to do, if anything.
  std::optional<Micros> NextTimerAt() const;
  // When the next queued output byte arrives at the PC, if any is queued.
  std::optional<Micros> NextOutputAt() const;
  // Moves up to max bytes that have arrived by now into out; returns how many.
  std::size_t TakeOutput(std::uint8_t* out, std::size_t max);
  // Every queued byte, due or not (test inspection).
  std::vector<std::uint8_t> PendingOutput() const;
  // The PC purged its input: queued output is lost.
  void DropOutput();
  // DSR: on while the writer is busy.
  bool DsrOn() const;

  // --- the writer's life ---
  // The writer restarts: sends "KVL20ARESET" unprompted and loses its programmer memory.
  void AnnounceReset();
  TimingProfile Profile() const;
  void SetProfile(TimingProfile profile);

  // --- faults ---
  void InjectFault(Fault fault);
  void ClearFaults();
  ArmedFaults Armed() const;

  // The writer disappears, as a pulled cable takes it, once it has answered "OK" to the next
  // command block (or to the next of operation `operation`): it carries nothing out and stays
  // quiet from then on. The driver that owns the line ends it when Vanished() turns true.
  void ArmVanish(std::optional<std::uint8_t> operation);
  bool Vanished() const;

  // --- the socket ---
  void InsertChip(ChipKind kind);  // a fresh blank chip of the configured size
  void RemoveChip();
  // Makes the socket chip non-blank at address (value 0x00 unless given).
  void DirtyChip(std::uint32_t address, std::uint8_t value = 0x00);

  // --- state ---
  WriterState State() const;  // a copy
  void SetState(const WriterState& state);
  // Runs f on the live state under the writer's lock.
  template <typename F>
  auto WithState(F&& f) {
    std::lock_guard lock(mutex_);
    return f(state_);
  }
  EepromConfig Eeprom() const;
  Secret8 Password() const;
  Secret8 ProductCode() const;
  bool Locked() const;
  std::vector<std::uint8_t> Memory(std::uint32_t address, std::size_t length) const;
  Chip SocketChip() const;
  Chip MasterChip() const;
  // Human-readable summary for the console's "show".
  std::string Describe() const;

  // --- trace ---
  // Receives one line per event: each command decoded field by field (secret masked), each
  // stream's length and sum, each reset and fault.
  void SetTraceSink(std::function<void(const std::string&)> sink);
  // Called whenever output is queued, so a driver can wake up. It runs under the writer's
  // lock and must not call back into the writer.
  void SetOutputListener(std::function<void()> listener);

  // Working times of the realistic profile.
  static Micros WorkTime(std::uint8_t operation, std::size_t bytes);

 private:
  struct OutByte {
    std::uint8_t value;
    Micros at;
  };
  enum class InputMode { kBlock, kDownload, kDirect };

  // Output scheduling.
  void Send(const std::uint8_t* data, std::size_t n);
  void Send(std::string_view text);
  void SendWord16(std::uint16_t value);
  void SendWord24(std::uint32_t value);
  void Work(Micros duration);

  // Input.
  void TakeByte(std::uint8_t byte);
  void AbandonInput();
  void HandleBlock();
  void Dispatch(std::uint8_t op);
  // Sends "EV" (armed voltage fault) or "NO" (empty socket) and returns false, or returns
  // true and sends nothing.
  bool ChipReady(const Chip& chip);
  void Refuse(std::uint8_t op);
  bool SpendVoltageFault();
  std::uint16_t MaybeWrongSum(std::uint16_t sum);
  void Trace(const std::string& line);
  std::uint8_t MemoryAt(std::uint64_t address) const;
  void SetMemoryAt(std::uint64_t address, std::uint8_t value);

  // Command handlers (files by subject).
  void ConfigurationRead();
  void EepromInit();
  void StoreSettings(std::uint8_t op);
  void CheckPassword();
  void ChangePassword();
  void ReadRangeCommand(std::uint8_t op);
  void ChecksumCommand(std::uint8_t op);
  void ScanCommand(std::uint8_t op);
  void ChipCommand(std::uint8_t op);
  void CopyCommand(std::uint8_t op);
  void ProgramCommand(std::uint8_t op);
  void InitMemoryCommand(std::uint8_t op);
  void IdCodeCommand();
  void DirectProgramCommand();
  void StartStream(InputMode mode);
  void FinishStream(bool complete);
  // Progress reports over from..to (from < to): the last address of each step, each after
  // the step's working time; the last report is to.
  void SendProgress(std::uint8_t op, std::uint32_t from, std::uint32_t to, std::uint32_t step);

  Clock& clock_;
  TimingProfile profile_;
  std::size_t chipSize_;
  mutable std::mutex mutex_;
  WriterState state_;
  ArmedFaults armed_;
  bool gapsOnReceive_ = true;
  bool vanishArmed_ = false;
  std::optional<std::uint8_t> vanishOperation_;  // none: the next block of any operation
  bool vanished_ = false;
  Micros dsrBusyUntil_{0};

  std::deque<OutByte> output_;
  Micros emitAt_{0};  // when the writer can put its next byte on the line

  InputMode mode_ = InputMode::kBlock;
  std::vector<std::uint8_t> input_;
  std::size_t streamExpected_ = 0;
  std::size_t streamSeen_ = 0;  // stream bytes that reached the writer's line, lost or not
  std::optional<std::size_t> streamDropAt_;  // position of the byte a drop fault loses
  bool streamRefused_ = false;  // a direct-programming stream that is taken and answered "NO"
  std::optional<Micros> lastInputAt_;
  CommandBlock block_;
  std::optional<Micros> passwordCheckedAt_;

  std::function<void(const std::string&)> traceSink_;
  std::function<void()> outputListener_;
};

}  // namespace kvl
