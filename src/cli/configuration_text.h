#pragma once
// The writer's configuration in words, for printing and for the --json result.
#include <string>
#include <utility>
#include <vector>

#include "config/read_configuration.h"

namespace kvl::cli {

// Label and value, one line each, in the order the window shows them.
std::vector<std::pair<std::string, std::string>> DescribeConfiguration(
    const WriterConfiguration& config);

// The same as a JSON object.
std::string ConfigurationJson(const WriterConfiguration& config);

}  // namespace kvl::cli
