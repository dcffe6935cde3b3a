/*
 * Wraps a fixed 40-byte array with a named getter and setter for each field offset. One-byte
 * fields are indexed directly, three-byte fields go through Read24/Write24, and the 16-bit value
 * and secret use out-of-line code. Operator[] and Bytes() give unchecked access to the same
 * storage. The bit constants below match the offline flags coding in EepromConfig, for example
 * writer-locked 0x04.
 */
#pragma once
// The 40-byte record that carries every command and its parameters to the writer.
// Multi-byte numbers are big-endian; the block persists between operations, so every
// operation writes each field it relies on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvl {

class CommandBlock {
 public:
  static constexpr std::size_t kSize = 40;
  // Five characters fill bytes 0 .. 4, which is why the operation code sits at 5.
  static constexpr std::string_view kSignature = "TAVIK";

  // Byte offsets of the fields.
  enum Offset : std::size_t {
    kSignatureAt = 0,
    kOperationAt = 5,
    kChipTypeAt = 6,
    kDataTypeAt = 7,
    kVoltagesAt = 8,
    kOptionsAt = 9,
    kFlagsAt = 10,
    // Each three-byte field takes the next three offsets, for example the counter at 11 .. 13 and
    // its maximum at 14 .. 16.
    kCounterAt = 11,
    kCounterMaximumAt = 14,
    kIdRomAddressAt = 17,
    kIdStartAt = 20,
    kIdStepAt = 23,
    kStartAt = 24,
    kEndAt = 27,
    kValue16At = 30,
    // The secret fills bytes 32 .. 39, ending exactly at kSize.
    kSecretAt = 32,
  };

  // A new block is all zeros and carries no signature until WriteSignature.
  CommandBlock() { bytes_.fill(0); }

  // Unchecked index into the 40 bytes.
  std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
  std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  const std::array<std::uint8_t, kSize>& Bytes() const { return bytes_; }
  std::array<std::uint8_t, kSize>& Bytes() { return bytes_; }
  // Fill also overwrites the signature bytes.
  void Fill(std::uint8_t value) { bytes_.fill(value); }

  void WriteSignature();
  bool HasSignature() const;

  std::uint8_t Operation() const { return bytes_[kOperationAt]; }
  void SetOperation(std::uint8_t code) { bytes_[kOperationAt] = code; }
  std::uint8_t ChipType() const { return bytes_[kChipTypeAt]; }
  void SetChipType(std::uint8_t v) { bytes_[kChipTypeAt] = v; }
  std::uint8_t DataType() const { return bytes_[kDataTypeAt]; }
  void SetDataType(std::uint8_t v) { bytes_[kDataTypeAt] = v; }
  std::uint8_t Voltages() const { return bytes_[kVoltagesAt]; }
  void SetVoltages(std::uint8_t v) { bytes_[kVoltagesAt] = v; }
  std::uint8_t Options() const { return bytes_[kOptionsAt]; }
  void SetOptions(std::uint8_t v) { bytes_[kOptionsAt] = v; }
  std::uint8_t Flags() const { return bytes_[kFlagsAt]; }
  void SetFlags(std::uint8_t v) { bytes_[kFlagsAt] = v; }

  // Only 24 bits travel, so counters above 16777215 lose their top bits when set.
  std::uint32_t Counter() const { return Read24(kCounterAt); }
  void SetCounter(std::uint32_t v) { Write24(kCounterAt, v); }
  std::uint32_t CounterMaximum() const { return Read24(kCounterMaximumAt); }
  void SetCounterMaximum(std::uint32_t v) { Write24(kCounterMaximumAt, v); }
  std::uint32_t IdRomAddress() const { return Read24(kIdRomAddressAt); }
  void SetIdRomAddress(std::uint32_t v) { Write24(kIdRomAddressAt, v); }
  std::uint32_t IdStart() const { return Read24(kIdStartAt); }
  void SetIdStart(std::uint32_t v) { Write24(kIdStartAt, v); }
  std::uint8_t IdStep() const { return bytes_[kIdStepAt]; }
  void SetIdStep(std::uint8_t v) { bytes_[kIdStepAt] = v; }
  std::uint32_t Start() const { return Read24(kStartAt); }
  void SetStart(std::uint32_t v) { Write24(kStartAt, v); }
  std::uint32_t End() const { return Read24(kEndAt); }
  void SetEnd(std::uint32_t v) { Write24(kEndAt, v); }
  std::uint16_t Value16() const;
  void SetValue16(std::uint16_t v);

  std::array<std::uint8_t, 8> Secret() const;
  void SetSecret(const std::array<std::uint8_t, 8>& secret);

  // Raw big-endian access for fields of 2 or 3 bytes.
  std::uint32_t Read24(std::size_t at) const;
  void Write24(std::size_t at, std::uint32_t value);

 private:
  std::array<std::uint8_t, kSize> bytes_;
};

// Bits of the auto-programming options byte (9).
namespace option_bit {
// Each option is its own bit of byte 9, so any combination fits in one byte.
inline constexpr std::uint8_t kReadProtect = 0x01;
inline constexpr std::uint8_t kLdcProtect = 0x02;
inline constexpr std::uint8_t kBlankCheck = 0x04;
inline constexpr std::uint8_t kHardwareWriteProtect = 0x08;
inline constexpr std::uint8_t kSmart = 0x10;
inline constexpr std::uint8_t kVerify = 0x20;
}  // namespace option_bit

// Bits of the offline flags byte (10).
namespace flag_bit {
// kWriterLocked is the same bit that EepromConfig::Locked tests.
inline constexpr std::uint8_t kCounterMaximumEnabled = 0x01;
inline constexpr std::uint8_t kCountingPaused = 0x02;
inline constexpr std::uint8_t kWriterLocked = 0x04;
inline constexpr std::uint8_t kBuzzerOn = 0x08;
inline constexpr std::uint8_t kIdCodeEnabled = 0x10;
}  // namespace flag_bit

// Chip type (6), data type (7) and voltage (8) codes.
inline constexpr std::uint8_t kChipOtp = 1;
inline constexpr std::uint8_t kChipMtp = 2;
inline constexpr std::uint8_t kFormatSam = 1;
inline constexpr std::uint8_t kFormatCalm = 2;
inline constexpr std::uint8_t kVdd50 = 1;
inline constexpr std::uint8_t kVdd33 = 2;
// kVppFromVcc is bit 7, apart from the Vdd codes 1 and 2.
inline constexpr std::uint8_t kVppFromVcc = 0x80;

}  // namespace kvl
