// Working times of the realistic profile, per command: a fixed part and a part per byte.
#include "sim/sim_timing.h"

#include "sim/virtual_writer.h"

namespace kvl {

VirtualWriter::Micros VirtualWriter::WorkTime(std::uint8_t operation, std::size_t bytes) {
  struct Cost {
    std::int64_t fixedUs;
    std::int64_t perByteUs;
  };
  Cost cost{20'000, 0};  // EEPROM writes and small replies
  switch (operation) {
    case 3: case 16: case 22: cost = {5'000, 5}; break;        // reading a range
    case 4: case 5: cost = {0, 10}; break;                      // checksums
    case 6: case 9: case 25: cost = {0, 20}; break;             // blank check, verify
    case 7: cost = {500'000, 0}; break;                         // erase
    case 10: case 11: case 12: case 13: case 43: cost = {200'000, 0}; break;
    case 14: case 26: cost = {0, 50}; break;                    // copy a chip
    case 18: case 21: cost = {0, 100}; break;                   // program from memory
    case 20: cost = {3'000'000, 0}; break;                      // initialise memory
    case 23: cost = {1'000'000, 0}; break;
    case 41: cost = {5'000'000, 0}; break;                      // initialise storage
    case 30: cost = {1'500'000, 0}; break;                      // first EEPROM stage
    case 31: case 32: case 38: cost = {100'000, 0}; break;
    case 39: cost = {50'000, 0}; break;
    default: break;
  }
  return Micros{cost.fixedUs + cost.perByteUs * static_cast<std::int64_t>(bytes)};
}

}  // namespace kvl
