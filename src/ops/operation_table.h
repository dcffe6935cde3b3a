#pragma once
// The operation-code table: which function the worker runs for each operation code. Codes
// without an entry run only the worker's start and end steps.
#include <cstdint>
#include <map>

#include "link/context.h"

namespace kvl {

using Operation = void (*)(Context&);

class OperationTable {
 public:
  OperationTable() = default;
  OperationTable(std::initializer_list<std::pair<const std::uint8_t, Operation>> entries)
      : entries_(entries) {}

  // The function for code, or null.
  Operation Find(std::uint8_t code) const {
    auto it = entries_.find(code);
    return it == entries_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::uint8_t, Operation> entries_;
};

// The program's table.
const OperationTable& Operations();

// Codes from this one on are memory-view operations: their choice buttons are locked while
// they run.
inline constexpr std::uint8_t kFirstCodeViewOperation = 50;

}  // namespace kvl
