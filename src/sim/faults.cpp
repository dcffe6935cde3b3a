/*
 * Maps each Fault to its command-line name and back through one table, and lists all faults in
 * table order.
 */
#include "sim/faults.h"

#include <array>
#include <utility>

namespace kvl {
namespace {

constexpr std::array<std::pair<Fault, std::string_view>, 8> kNames{{
    {Fault::kVoltage, "voltage"},
    {Fault::kRefuse, "refuse"},
    {Fault::kSilence, "silence"},
    {Fault::kGarbledEcho, "garble"},
    {Fault::kWrongSum, "sum"},
    {Fault::kDroppedBytes, "drop"},
    {Fault::kDsrBusy, "busy"},
    {Fault::kPasswordTimeout, "timeout"},
}};

}  // namespace

std::string_view FaultName(Fault fault) {
  for (const auto& [f, name] : kNames) {
    if (f == fault) return name;
  }
  // A value missing from the table gives "?". ParseFault matches names exactly and returns nothing
  // for an unknown one.
  return "?";
}

std::optional<Fault> ParseFault(std::string_view name) {
  for (const auto& [f, n] : kNames) {
    if (n == name) return f;
  }
  return std::nullopt;
}

std::vector<Fault> AllFaults() {
  std::vector<Fault> all;
  for (const auto& entry : kNames) all.push_back(entry.first);
  return all;
}

}  // namespace kvl
