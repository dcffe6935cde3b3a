// The writer's chip and memory commands: ranged reads, checksums, blank check and verify,
// erase and protections, copies, programming from memory and the ID code.
#include <algorithm>

#include "sim/sim_timing.h"
#include "sim/virtual_writer.h"

namespace kvl {
namespace {

// Last address of the step-aligned block holding a, capped at to; step must be a power of two. For
// a=0x1234, step=0x100 and to=0x5000 this gives 0x12FF.
std::uint32_t StepEnd(std::uint32_t a, std::uint32_t to, std::uint32_t step) {
  return std::min<std::uint32_t>(to, a | (step - 1));
}

}  // namespace

void VirtualWriter::SendProgress(std::uint8_t op, std::uint32_t from, std::uint32_t to,
                                 std::uint32_t step) {
  // Each block is charged its work time before its last address is reported, so a range starting
  // mid-block gets a short first block, and the final report is always to. Callers reach this only
  // with from below to.
  for (std::uint32_t a = from;;) {
    const std::uint32_t last = StepEnd(a, to, step);
    Work(WorkTime(op, last - a + 1));
    SendWord24(last);
    if (last >= to) return;
    a = last + 1;
  }
}

void VirtualWriter::ReadRangeCommand(std::uint8_t op) {
  // Op 16 reads the socket chip, 22 the master chip, and any other op reads writer memory, with
  // chip left null.
  const Chip* chip = op == 16 ? &state_.socket : op == 22 ? &state_.master : nullptr;
  if (chip != nullptr && !ChipReady(*chip)) return;
  const std::uint32_t start = block_.Start();
  const std::uint32_t end = block_.End();
  // An empty range is refused with "NO" before any data is sent.
  if (end < start) {
    Send("NO");
    return;
  }
  Send("OK");
  std::vector<std::uint8_t> data;
  data.reserve(end - start + 1);
  std::uint16_t sum = 0;
  // The counter is 64-bit, so a range ending at the highest 32-bit address still stops.
  for (std::uint64_t a = start; a <= end; ++a) {
    const std::uint8_t v = chip ? chip->Read(static_cast<std::uint32_t>(a)) : MemoryAt(a);
    data.push_back(v);
    // The 16-bit sum wraps modulo 65536.
    sum = static_cast<std::uint16_t>(sum + v);
  }
  Work(WorkTime(op, data.size()));
  Send(data.data(), data.size());
  SendWord16(MaybeWrongSum(sum));
}

void VirtualWriter::ChecksumCommand(std::uint8_t op) {
  // Only op 4 sums the socket chip; any other op sums writer memory. When end is before start, the
  // loop is skipped and a zero sum follows the OK.
  const bool chip = op == 4;
  if (chip && !ChipReady(state_.socket)) return;
  Send("OK");
  const std::uint32_t start = block_.Start();
  const std::uint32_t end = block_.End();
  std::uint16_t sum = 0;
  for (std::uint64_t a = start; a <= end; ++a) {
    const std::uint8_t v = chip ? state_.socket.Read(static_cast<std::uint32_t>(a)) : MemoryAt(a);
    sum = static_cast<std::uint16_t>(sum + v);
  }
  // The memory checksum reports a one-address range once; the chip checksum does not.
  if (start < end) {
    SendProgress(op, start, end, kProgressStep);
  } else if (start == end && !chip) {
    SendWord24(end);
  }
  SendWord16(MaybeWrongSum(sum));
}

void VirtualWriter::ScanCommand(std::uint8_t op) {
  const Chip& chip = op == 25 ? state_.master : state_.socket;
  if (!ChipReady(chip)) return;
  Send("OK");
  const std::uint32_t start = block_.Start();
  const std::uint32_t end = block_.End();
  // An empty range gets the OK and no reports at all.
  if (start > end) return;
  // Each report names the next address to examine; end + 1 says the whole range passed,
  // an address within the range is the first cell that failed.
  for (std::uint32_t a = start;;) {
    const std::uint32_t last = StepEnd(a, end, kProgressStep);
    for (std::uint64_t x = a; x <= last; ++x) {
      const auto address = static_cast<std::uint32_t>(x);
      // Op 6 is the blank check; any other op verifies the chip against writer memory.
      const bool bad = op == 6 ? !chip.IsBlank(address) : chip.Read(address) != MemoryAt(x);
      if (bad) {
        // Only the bytes examined in this block are charged: a failure at 0x1203 in a block
        // starting 0x1200 costs four bytes.
        Work(WorkTime(op, x - a + 1));
        Trace((op == 6 ? "not blank at " : "differs at ") + std::to_string(address));
        SendWord24(address);
        return;
      }
    }
    Work(WorkTime(op, last - a + 1));
    SendWord24(last + 1);
    if (last >= end) return;
    a = last + 1;
  }
}

void VirtualWriter::ChipCommand(std::uint8_t op) {
  Chip& chip = state_.socket;
  if (!ChipReady(chip)) return;
  // The fixed work time is charged before the outcome, even when the command is then refused.
  Work(WorkTime(op, 0));
  const bool mtp = chip.kind == ChipKind::kMtp;
  bool ok = true;
  switch (op) {
    case 7:
      // Erase clears read and LDC protection and the smart flag but leaves writeProtected set, so
      // a write-protected MTP chip refuses every later erase.
      ok = mtp && !chip.writeProtected;
      if (ok) chip.Erase();
      break;
    case 10: case 43:
      ok = mtp;
      // The flags are sticky: a refused command never clears one that is already set.
      chip.smartEnabled = chip.smartEnabled || ok;
      break;
    // Read and LDC protection are accepted on any chip kind.
    case 11: chip.readProtected = true; break;
    case 12: chip.ldcProtected = true; break;
    case 13:
      ok = mtp;
      chip.writeProtected = chip.writeProtected || ok;
      break;
    default: break;
  }
  if (!ok) Trace("chip refused the command: NO");
  Send(ok ? "OK" : "NO");
}

void VirtualWriter::CopyCommand(std::uint8_t op) {
  const Chip& chip = op == 26 ? state_.master : state_.socket;
  if (!ChipReady(chip)) return;
  Send("OK");
  const std::uint32_t start = block_.Start();
  const std::uint32_t end = block_.End();
  std::uint16_t sum = 0;
  // A read-protected chip copies zeros into memory, and addresses past the chip copy 0xFF.
  for (std::uint64_t a = start; a <= end; ++a) {
    const std::uint8_t v = chip.Read(static_cast<std::uint32_t>(a));
    SetMemoryAt(a, v);
    sum = static_cast<std::uint16_t>(sum + v);
  }
  // Copies report in kCopyProgressStep blocks rather than kProgressStep.
  if (start < end) SendProgress(op, start, end, kCopyProgressStep);
  SendWord16(MaybeWrongSum(sum));
}

void VirtualWriter::ProgramCommand(std::uint8_t op) {
  Chip& chip = op == 21 ? state_.master : state_.socket;
  if (!ChipReady(chip)) return;
  Send("OK");
  const std::uint32_t start = block_.Start();
  const std::uint32_t end = block_.End();
  bool ok = true;
  std::uint64_t firstFailure = 0;
  for (std::uint64_t a = start; a <= end; ++a) {
    // Program runs before the ok test, so every address is still programmed after a failure; only
    // the first failing address is kept.
    if (!chip.Program(static_cast<std::uint32_t>(a), MemoryAt(a)) && ok) {
      ok = false;
      firstFailure = a;
    }
  }
  if (start < end) SendProgress(op, start, end, kProgressStep);
  if (!ok) Trace("programming failed at " + std::to_string(firstFailure) + ": NO");
  Send(ok ? "OK" : "NO");
}

void VirtualWriter::IdCodeCommand() {
  Chip& chip = state_.socket;
  if (!ChipReady(chip)) return;
  Send("OK");
  Work(WorkTime(39, 0));
  // The 24-bit value, high byte first, at the ROM address and the two cells after it.
  const std::uint32_t address = block_.IdRomAddress();
  const std::uint32_t value = block_.IdStart();
  bool ok = true;
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Program is again called before && ok, so all three bytes are tried; value 0x123456 puts
    // 0x12, 0x34 and 0x56 at address, address+1 and address+2.
    ok = chip.Program(address + i, static_cast<std::uint8_t>(value >> (16 - 8 * i))) && ok;
  }
  if (!ok) Trace("ID code not written: NO");
  Send(ok ? "OK" : "NO");
}

}  // namespace kvl
