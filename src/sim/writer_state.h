#pragma once
// Everything the virtual writer remembers: its EEPROM configuration, the operation password
// and product code, the programmer memory, the chip in the socket and the master chip.
// Plain data, copyable, so that a snapshot can be shown, saved and loaded as a whole.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvl {

inline constexpr std::size_t kProgrammerMemorySize = 1u << 20;  // 1 MiB, erased to 0xFF
inline constexpr std::size_t kDefaultChipSize = 64u * 1024;
inline constexpr std::size_t kMaxChipSize = 1u << 20;

using Secret8 = std::array<std::uint8_t, 8>;

// The writer's EEPROM, in the shape of the four records the configuration read returns
// plus the two secrets.
struct EepromConfig {
  // Programming record.
  std::uint8_t chipType = 2;      // 1 serial OTP, 2 serial MTP
  std::uint8_t dataType = 0;
  std::uint8_t voltages = 0;      // block byte 8 coding
  std::uint8_t options = 0x39;    // block byte 9 coding
  // Offline flags (block byte 10 coding): bit 0 counter maximum, 1 paused, 2 locked,
  // 3 buzzer, 4 ID code writing.
  std::uint8_t flags = 0x08;
  // ID code record.
  std::uint32_t idRomAddress = 0xFC00;
  std::uint32_t idStart = 0;
  std::uint8_t idStep = 1;
  // Counter record.
  std::uint32_t counter = 0;
  std::uint32_t counterMaximum = 10000;

  Secret8 password{};     // empty password = 8 zero bytes
  Secret8 productCode{};  // key of the download and direct-programming streams

  bool Locked() const { return (flags & 0x04) != 0; }
  friend bool operator==(const EepromConfig&, const EepromConfig&) = default;
};

enum class ChipKind : std::uint8_t { kOtp = 1, kMtp = 2 };

// A chip: its cells and its protection states. Addresses at or above size() read as 0xFF
// and cannot be written.
struct Chip {
  Chip() : cells(kDefaultChipSize, 0xFF) {}
  explicit Chip(std::size_t size, ChipKind k = ChipKind::kMtp) : cells(size, 0xFF), kind(k) {}

  std::vector<std::uint8_t> cells;
  ChipKind kind = ChipKind::kMtp;
  bool present = true;
  bool readProtected = false;
  bool ldcProtected = false;
  bool writeProtected = false;  // hardware write protection ("Hard Lock")
  bool smartEnabled = false;

  std::size_t size() const { return cells.size(); }
  // What the writer reads back: 0x00 from a read-protected chip, 0xFF outside the chip.
  std::uint8_t Read(std::uint32_t address) const;
  // Programs one cell; an OTP cell can only lose bits. False when the cell cannot take the
  // value (outside the chip, write-protected, or an OTP cell that would need a bit set).
  bool Program(std::uint32_t address, std::uint8_t value);
  bool IsBlank(std::uint32_t address) const { return Read(address) == 0xFF; }
  // Back to 0xFF with every protection but the hardware write protection cleared.
  void Erase();

  friend bool operator==(const Chip&, const Chip&) = default;
};

// The offline configuration last written for the master chip (command 38): the whole
// 40-byte block as received, kept for display.
struct MasterRecord {
  std::array<std::uint8_t, 40> block{};
  bool written = false;
  friend bool operator==(const MasterRecord&, const MasterRecord&) = default;
};

struct WriterState {
  WriterState() : memory(kProgrammerMemorySize, 0xFF) {}

  EepromConfig eeprom;
  std::vector<std::uint8_t> memory;  // programmer memory
  Chip socket;                       // the chip in the programming socket
  Chip master;                       // the master chip
  MasterRecord masterRecord;

  friend bool operator==(const WriterState&, const WriterState&) = default;
};

// The whole state as a file, so that kvlwriter-sim keeps it between runs. Save writes a
// temporary file beside the target and renames it into place. Load leaves state untouched
// and returns false (error says why) when the file is missing, damaged or of another format.
bool SaveWriterState(const WriterState& state, const std::string& path, std::string* error);
bool LoadWriterState(WriterState& state, const std::string& path, std::string* error);

}  // namespace kvl
