#pragma once
// A station on a scripted port with a scripted writer, map-backed controls, dialogs that
// answer from queues, and a scratch directory for files.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "code/password_check.h"
#include "link/context.h"
#include "station/control_ids.h"
#include "support/scripted_station.h"

namespace kvl::test {

class CodeTest : public ::testing::Test, public ScriptedStation {
 protected:
  CodeTest() {
    // The writer's three memories: programmer memory (read code 3), chip (16), master (22).
    for (int code : {3, 16, 22}) memories[code].assign(kImageSize, 0xFF);
    peer.answer = [this](const WireBlock& block) { return Answer(block); };
    std::string pattern = (std::filesystem::temp_directory_path() / "kvl-code-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~CodeTest() override { std::filesystem::remove_all(dir); }

  // The default writer: ranged reads from its memories, "OK" to everything else.
  Bytes Answer(const WireBlock& block) {
    const int code = block[CommandBlock::kOperationAt];
    Bytes reply = ToBytes("OK");
    if (memories.count(code) != 0) {
      const std::uint32_t start = CommandBlockField(block, CommandBlock::kStartAt);
      const std::uint32_t end = CommandBlockField(block, CommandBlock::kEndAt);
      Bytes range = WriterPeer::RangeReply(memories[code].data() + start, end - start + 1);
      reply.insert(reply.end(), range.begin(), range.end());
    }
    return reply;
  }
  static std::uint32_t CommandBlockField(const WireBlock& block, std::size_t at) {
    return (std::uint32_t{block[at]} << 16) | (std::uint32_t{block[at + 1]} << 8) | block[at + 2];
  }

  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  std::string WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(PathOf(name), std::ios::binary) << content;
    return PathOf(name);
  }
  std::string ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::map<int, std::vector<std::uint8_t>> memories;
  std::filesystem::path dir;

  bool passwordAccepted = true;
  int passwordChecks = 0;
  PasswordCheck checkPassword = [this](Context&) {
    ++passwordChecks;
    return passwordAccepted;
  };
};

// One Intel HEX record as text, written here independently of the program's writer.
inline std::string Record(unsigned type, unsigned address, const std::vector<std::uint8_t>& data,
                          const char* lineEnd = "\n") {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = ":";
  unsigned sum = 0;
  auto put = [&](unsigned b) {
    out += kDigits[(b >> 4) & 0xF];
    out += kDigits[b & 0xF];
    sum += b;
  };
  put(static_cast<unsigned>(data.size()));
  put((address >> 8) & 0xFF);
  put(address & 0xFF);
  put(type);
  for (auto b : data) put(b);
  put((0x100 - (sum & 0xFF)) & 0xFF);
  return out + lineEnd;
}

}  // namespace kvl::test
