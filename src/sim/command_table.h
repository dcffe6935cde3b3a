#pragma once
// The commands the virtual writer knows, and the texts its trace and console show.
#include <cstdint>
#include <string>

#include "sim/faults.h"
#include "sim/writer_state.h"
#include "station/command_block.h"

namespace kvl {

enum class TimingProfile;

struct CommandInfo {
  std::uint8_t code;
  const char* name;
  bool whileLocked;  // answered even while the writer is locked
};

// Null for a code the writer does not know.
const CommandInfo* FindCommand(std::uint8_t code);

// One trace line: the command and every field of the block, the secret field masked.
std::string DescribeBlock(const CommandBlock& block);
// The console's "show".
std::string DescribeState(const WriterState& state, const ArmedFaults& armed,
                          TimingProfile profile);

}  // namespace kvl
