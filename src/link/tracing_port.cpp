#include "link/tracing_port.h"

#include <algorithm>
#include <cstdio>

#include "link/scramble.h"
#include "station/command_block.h"

namespace kvl {
namespace {

std::string Hex(const std::uint8_t* data, std::size_t n, std::size_t firstBlockIndex,
                bool inBlock) {
  std::string out;
  char cell[4];
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t at = firstBlockIndex + i;
    if (inBlock && at >= CommandBlock::kSecretAt && at < CommandBlock::kSize) {
      out += " **";
      continue;
    }
    std::snprintf(cell, sizeof cell, " %02X", data[i]);
    out += cell;
  }
  return out;
}

}  // namespace

std::string DescribeCommandBlock(const std::uint8_t (&bytes)[40]) {
  CommandBlock b;
  std::copy(bytes, bytes + 40, b.Bytes().begin());
  char line[320];
  std::snprintf(line, sizeof line,
                "block op=%u chip=%u format=%u volt=%02X options=%02X flags=%02X counter=%u "
                "max=%u idrom=%06X idstart=%u idstep=%u start=%05X end=%05X value=%04X "
                "secret=********%s",
                b.Operation(), b.ChipType(), b.DataType(), b.Voltages(), b.Options(), b.Flags(),
                b.Counter(), b.CounterMaximum(), b.IdRomAddress(), b.IdStart(), b.IdStep(),
                b.Start(), b.End(), b.Value16(), b.HasSignature() ? "" : " (no signature)");
  return line;
}

TracingPort::TracingPort(std::unique_ptr<SerialPort> inner, Sink sink)
    : inner_(std::move(inner)), sink_(std::move(sink)) {}

bool TracingPort::Purge() {
  blockBytesSeen_ = 0;  // a link-up purges, then sends its block
  echoBytesSeen_ = CommandBlock::kSize;
  return inner_->Purge();
}

IoResult TracingPort::Write(const std::uint8_t* data, std::size_t n) {
  IoResult r = inner_->Write(data, n);
  const bool inBlock = blockBytesSeen_ < CommandBlock::kSize;
  sink_("TX" + Hex(data, r.count, blockBytesSeen_, inBlock) + (r.deviceError ? " (device error)" : ""));
  for (std::size_t i = 0; i < r.count && blockBytesSeen_ < CommandBlock::kSize; ++i) {
    block_[blockBytesSeen_] = static_cast<std::uint8_t>(
        data[i] - static_cast<std::uint8_t>(ScrambleKeySend[blockBytesSeen_]));
    if (++blockBytesSeen_ == CommandBlock::kSize) {
      sink_(DescribeCommandBlock(block_));
      echoBytesSeen_ = 0;  // the writer echoes the block next, secret field and all
    }
  }
  return r;
}

IoResult TracingPort::Read(std::uint8_t* data, std::size_t n) {
  IoResult r = inner_->Read(data, n);
  if (r.count > 0 || r.deviceError) {
    const bool inEcho = echoBytesSeen_ < CommandBlock::kSize;
    sink_("RX" + Hex(data, r.count, echoBytesSeen_, inEcho) + (r.deviceError ? " (device error)" : ""));
  }
  echoBytesSeen_ = std::min<std::size_t>(CommandBlock::kSize, echoBytesSeen_ + r.count);
  return r;
}

}  // namespace kvl
