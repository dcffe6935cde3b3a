#pragma once
// The real PC-side Link over a SimPort on a virtual clock, with small helpers that perform
// each command's wire sequence the way the PC reads it (attempt counts, progress loops).
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "link/link.h"
#include "link/reply_token.h"
#include "sim/sim_port.h"
#include "sim/virtual_writer.h"
#include "support/recording_operator.h"

namespace kvl::test {

using Bytes = std::vector<std::uint8_t>;

// The four records of a configuration read.
struct ConfigRecords {
  std::array<std::uint8_t, 3> programming{};
  std::uint8_t flags = 0;
  std::array<std::uint8_t, 7> id{};
  std::array<std::uint8_t, 6> counter{};
};

// The PC side of each command's wire sequence, over any station and link.
class PcSide {
 public:
  PcSide(Station& st, Link& ln) : station(st), link(ln) {}

  // Sets the code (and the range) and links up.
  bool LinkUpWith(std::uint8_t code, std::uint32_t start = 0, std::uint32_t end = 0) {
    station.Block.SetOperation(code);
    station.Block.SetStart(start);
    station.Block.SetEnd(end);
    return link.LinkUp();
  }

  // A reply of n bytes read as the PC does, into a zeroed buffer.
  Bytes ReadBytes(std::size_t n, int attempts = 50) {
    std::array<std::uint8_t, 128> buffer{};
    link.ReadReply(buffer.data(), buffer.size(), n, attempts);
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n + 1));
  }
  // A two-letter token, or "" when it is none of the four.
  std::string Token(std::size_t n = 2, int attempts = 50) {
    Bytes b = ReadBytes(n, attempts);
    switch (ClassifyReply(b.data())) {
      case ReplyToken::kOk: return "OK";
      case ReplyToken::kNo: return "NO";
      case ReplyToken::kVoltageFault: return "EV";
      case ReplyToken::kTimedOut: return "ET";
      default: return "";
    }
  }

  std::optional<ConfigRecords> ReadConfiguration() {
    if (!LinkUpWith(37)) return std::nullopt;
    ConfigRecords r;
    auto take = [&](auto& field) {
      Bytes b = ReadBytes(field.size());
      std::copy_n(b.begin(), field.size(), field.begin());
    };
    if (Token() != "OK") return std::nullopt;
    take(r.programming);
    if (Token() != "OK") return std::nullopt;
    r.flags = ReadBytes(1)[0];
    if (Token() != "OK") return std::nullopt;
    take(r.id);
    if (Token() != "OK") return std::nullopt;
    take(r.counter);
    if (Token() != "OK") return std::nullopt;
    return r;
  }

  bool CheckPassword(const std::string& password) {
    Secret8 secret{};
    std::copy_n(password.begin(), std::min<std::size_t>(8, password.size()), secret.begin());
    station.Block.SetSecret(secret);
    return LinkUpWith(29) && Token(2, 100) == "OK";
  }

  // Progress loops, each exactly as the PC runs it for its command.
  // Memory checksum (5): one report for a one-address range, else until not below end.
  std::uint32_t ChecksumProgress5(std::uint32_t start, std::uint32_t end) {
    std::uint32_t last = 0;
    if (start == end) return ReadProgress(&last) ? last : 0;
    while (start < end && last < end && ReadProgress(&last)) {}
    return station.LinkFailed ? 0 : last;
  }
  // Chip checksum (4), programming (18, 21) and copies (14, 26): only while start < end.
  std::uint32_t ProgressToEnd(std::uint32_t start, std::uint32_t end) {
    std::uint32_t last = start;
    while (start < end && last < end && ReadProgress(&last)) {}
    return last;
  }
  // Blank check (6) and verify (9, 25): until a report passes the end or none comes.
  std::uint32_t ScanProgress(std::uint32_t start, std::uint32_t end) {
    std::uint32_t last = start;
    while (last < end + 1 && ReadProgress(&last)) {}
    return last;
  }
  bool ReadProgress(std::uint32_t* last) {
    std::uint32_t value = link.ReadWord24();
    if (station.LinkFailed) return false;
    *last = value;
    return true;
  }

  // Downloads image (which holds the bytes of start..end) the way the PC does: product
  // code, memory initialisation, command 2 with the range and sum, the scrambled stream in
  // 3-byte writes, then the memory checksum. Returns the writer's checksum, or nullopt.
  std::optional<std::uint16_t> Download(const Bytes& image, std::uint32_t start) {
    const std::uint32_t end = start + static_cast<std::uint32_t>(image.size()) - 1;
    if (!LinkUpWith(42)) return std::nullopt;
    Bytes code = ReadBytes(8, 20);
    std::copy_n(code.begin(), 8, station.ProductCode.begin());
    if (!LinkUpWith(20) || Token(5, 1500) != "OK") return std::nullopt;
    link.Pause(200);
    std::uint16_t sum = 0;
    for (std::uint8_t b : image) sum = static_cast<std::uint16_t>(sum + b);
    station.Block.SetValue16(sum);
    if (!LinkUpWith(2, start, end)) return std::nullopt;
    Stream(image, 3);
    link.Pause(200);
    if (!LinkUpWith(5, start, end)) return std::nullopt;
    Token();
    if (ChecksumProgress5(start, end) < end) return std::nullopt;
    std::uint16_t writerSum = link.ReadWord16();
    if (station.LinkFailed) return std::nullopt;
    return writerSum;
  }

  // The scrambled stream of image in writes of `unit` bytes, padded with 0xFF.
  void Stream(const Bytes& image, std::size_t unit) {
    Bytes wire(image);
    wire.resize((image.size() + unit - 1) / unit * unit, 0xFF);
    for (std::size_t i = 0; i < wire.size(); ++i) wire[i] ^= station.ProductCode[i % 8];
    for (std::size_t i = 0; i < wire.size(); i += unit) link.WriteBlock(wire.data() + i, unit);
  }

  Station& station;
  Link& link;
};

// What SimFixture owns, constructed before the PcSide that refers to it.
struct SimParts {
  explicit SimParts(TimingProfile profile) : writer(clock, profile) {
    stationObject.Port = std::make_unique<SimPort>(writer, clock);
    stationObject.Block.WriteSignature();
    stationObject.Block.SetChipType(kChipMtp);
  }
  VirtualClock clock;
  VirtualWriter writer;
  Station stationObject;
  RecordingOperator op;
  Link linkObject{stationObject, op, clock};
};

// The real PC-side Link over a SimPort on a virtual clock.
class SimFixture : public SimParts, public PcSide {
 public:
  explicit SimFixture(TimingProfile profile = TimingProfile::kInstant)
      : SimParts(profile), PcSide(stationObject, linkObject) {}
};

inline Bytes RandomImage(std::size_t n, unsigned seed) {
  Bytes b(n);
  unsigned x = seed * 2654435761u + 1;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>(x >> 16);
  }
  return b;
}

}  // namespace kvl::test
