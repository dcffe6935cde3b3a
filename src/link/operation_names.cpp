/*
 * Maps an operation code byte to a short name for the trace by searching a fixed table. Codes 50
 * to 57 share one name, and any other code without an entry falls back to "unknown".
 */
#include "link/operation_names.h"

#include <algorithm>
#include <iterator>

namespace kvl {
namespace {

struct NamedCode {
  std::uint8_t code;
  const char* name;
};

// Codes 17, 27 and 45 to 49 have no entry; the order does not matter, because the search compares
// every code.
constexpr NamedCode kNames[] = {
    {1, "link-test"},
    {2, "download"},
    {3, "read-programmer-memory"},
    {4, "chip-checksum"},
    {5, "programmer-memory-checksum"},
    {6, "blank-check"},
    {7, "erase-mtp"},
    {8, "auto-program"},
    {9, "verify-chip"},
    {10, "enable-smart"},
    {11, "read-protect"},
    {12, "ldc-protect"},
    {13, "hardware-write-protect"},
    {14, "copy-chip"},
    {15, "save-hex"},
    {16, "read-chip"},
    {18, "program-from-memory"},
    {19, "choose-file-and-download"},
    {20, "init-programmer-memory"},
    {21, "program-master-chip"},
    {22, "read-master-chip"},
    {23, "prepare-master-chip-memory"},
    {24, "make-master-chip"},
    {25, "verify-master-chip"},
    {26, "copy-master-chip"},
    {28, "change-password"},
    {29, "check-password"},
    {30, "init-eeprom-configuration"},
    {31, "store-id-code-settings"},
    {32, "store-counter-settings"},
    {33, "lock-writer"},
    {34, "buzzer"},
    {35, "clear-counter"},
    {36, "pause-counting"},
    {37, "read-configuration"},
    {38, "write-master-chip-configuration"},
    {39, "write-id-code"},
    {40, "program-direct"},
    {41, "init-programmer-storage"},
    {42, "read-product-code"},
    {43, "enable-smart-direct"},
    {44, "locked-file"},
};

}  // namespace

const char* OperationName(std::uint8_t code) {
  // Linear scan of the 42 entries; the first match wins.
  const auto* it = std::find_if(std::begin(kNames), std::end(kNames),
                                [code](const NamedCode& n) { return n.code == code; });
  if (it != std::end(kNames)) return it->name;
  // Checked only after the table misses, so an entry inside 50..57 would take precedence; e.g. 53
  // gives "code-view" and 17 gives "unknown".
  return code >= 50 && code <= 57 ? "code-view" : "unknown";
}

}  // namespace kvl
