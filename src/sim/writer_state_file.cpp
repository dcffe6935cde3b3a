// The state file of kvlwriter-sim: a small binary format, versioned by its magic line.
//   "KVLSIM1\n", EEPROM fields, 8-byte password, 8-byte product code,
//   programmer memory (1 MiB), socket chip, master chip, master record.
// Numbers are little-endian 32-bit; a chip is size, kind, present and four protection
// bytes, then its cells.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

#include "sim/writer_state.h"

namespace kvl {
namespace {

// The loader compares these exact eight bytes, so any change to the layout needs a new magic.
constexpr std::string_view kMagic = "KVLSIM1\n";

// Builds the whole file in memory before anything is written. U32 stores the low byte first, so
// 0xFC00 becomes 00 FC 00 00.
class Out {
 public:
  void Byte(std::uint8_t b) { bytes.push_back(b); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Raw(const std::uint8_t* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
  std::vector<std::uint8_t> bytes;
};

// Reads from a vector that must outlive it. Each reader returns false without moving pos_ when too
// few bytes remain.
class In {
 public:
  explicit In(const std::vector<std::uint8_t>& b) : bytes_(b) {}
  bool Byte(std::uint8_t& v) {
    if (pos_ + 1 > bytes_.size()) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (pos_ + 4 > bytes_.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Raw(std::uint8_t* p, std::size_t n) {
    if (pos_ + n > bytes_.size()) return false;
    std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
              bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n), p);
    pos_ += n;
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

void PutChip(Out& out, const Chip& chip) {
  out.U32(static_cast<std::uint32_t>(chip.cells.size()));
  out.Byte(static_cast<std::uint8_t>(chip.kind));
  // Each bool is written as 0 or 1, the only values GetBool accepts.
  out.Byte(chip.present);
  out.Byte(chip.readProtected);
  out.Byte(chip.ldcProtected);
  out.Byte(chip.writeProtected);
  out.Byte(chip.smartEnabled);
  out.Raw(chip.cells.data(), chip.cells.size());
}

bool GetBool(In& in, bool& v) {
  std::uint8_t b = 0;
  // Any byte other than 0 or 1, such as 2, fails the whole load.
  if (!in.Byte(b) || b > 1) return false;
  v = b == 1;
  return true;
}

bool GetChip(In& in, Chip& chip) {
  std::uint32_t size = 0;
  std::uint8_t kind = 0;
  // The size is checked to be 1 .. kMaxChipSize before any allocation, so a damaged size cannot
  // make cells larger than 1 MiB.
  if (!in.U32(size) || size == 0 || size > kMaxChipSize || !in.Byte(kind)) return false;
  if (kind != static_cast<std::uint8_t>(ChipKind::kOtp) &&
      kind != static_cast<std::uint8_t>(ChipKind::kMtp)) {
    return false;
  }
  chip.kind = static_cast<ChipKind>(kind);
  if (!GetBool(in, chip.present) || !GetBool(in, chip.readProtected) ||
      !GetBool(in, chip.ldcProtected) || !GetBool(in, chip.writeProtected) ||
      !GetBool(in, chip.smartEnabled)) {
    return false;
  }
  // The chip may be half filled when this fails, but the loader only works on a scratch copy.
  chip.cells.assign(size, 0xFF);
  return in.Raw(chip.cells.data(), size);
}

}  // namespace

bool SaveWriterState(const WriterState& state, const std::string& path, std::string* error) {
  Out out;
  out.Raw(reinterpret_cast<const std::uint8_t*>(kMagic.data()), kMagic.size());
  const EepromConfig& e = state.eeprom;
  // idStep is written with the byte fields, ahead of the 32-bit ones; the loader reads in exactly
  // this order.
  for (std::uint8_t b : {e.chipType, e.dataType, e.voltages, e.options, e.flags, e.idStep}) {
    out.Byte(b);
  }
  for (std::uint32_t v : {e.idRomAddress, e.idStart, e.counter, e.counterMaximum}) out.U32(v);
  out.Raw(e.password.data(), e.password.size());
  out.Raw(e.productCode.data(), e.productCode.size());
  // The loader reads exactly kProgrammerMemorySize bytes here. With two 64 KiB chips the file is
  // 8+6+16+16+1048576+2×(10+65536)+41 = 1179755 bytes.
  out.Raw(state.memory.data(), state.memory.size());
  PutChip(out, state.socket);
  PutChip(out, state.master);
  out.Byte(state.masterRecord.written);
  out.Raw(state.masterRecord.block.data(), state.masterRecord.block.size());

  const std::string temp = path + ".tmp";
  {
    // The inner scope closes the file, flushing it, before the rename.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.bytes.data()),
               static_cast<std::streamsize>(out.bytes.size()));
    // A failed open or write leaves the stream bad; the partial temporary file is removed and the
    // target is not touched.
    if (!file) {
      if (error) *error = "cannot write " + temp;
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot replace " + path;
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool LoadWriterState(WriterState& state, const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  // Reads the whole file at once; parsing then works only on this buffer.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  In in(bytes);
  // Parses into a fresh state, so the caller's state changes only after every field has been read.
  WriterState loaded;
  std::string magic(kMagic.size(), '\0');
  bool ok = in.Raw(reinterpret_cast<std::uint8_t*>(magic.data()), magic.size()) && magic == kMagic;
  EepromConfig& e = loaded.eeprom;
  ok = ok && in.Byte(e.chipType) && in.Byte(e.dataType) && in.Byte(e.voltages) &&
       in.Byte(e.options) && in.Byte(e.flags) && in.Byte(e.idStep);
  ok = ok && in.U32(e.idRomAddress) && in.U32(e.idStart) && in.U32(e.counter) &&
       in.U32(e.counterMaximum);
  ok = ok && in.Raw(e.password.data(), e.password.size()) &&
       in.Raw(e.productCode.data(), e.productCode.size());
  ok = ok && in.Raw(loaded.memory.data(), loaded.memory.size());
  ok = ok && GetChip(in, loaded.socket) && GetChip(in, loaded.master);
  ok = ok && GetBool(in, loaded.masterRecord.written) &&
       in.Raw(loaded.masterRecord.block.data(), loaded.masterRecord.block.size());
  // Trailing bytes also reject the file, as does a short one.
  ok = ok && in.AtEnd();
  if (!ok) {
    if (error) *error = path + " is not a kvlwriter-sim state file (or it is damaged)";
    return false;
  }
  state = std::move(loaded);
  return true;
}

}  // namespace kvl
