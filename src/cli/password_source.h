#pragma once
// Where the command line takes the operation password from when it is not typed on a
// terminal. --password is seen by every user of the machine in the process list; a file
// (--password-file F, "-" for standard input) or the environment (KVLWRITER_PASSWORD)
// keep it out of there.
#include <optional>
#include <string>

namespace kvl::cli {

inline constexpr const char* kPasswordVariable = "KVLWRITER_PASSWORD";

// The first line of path (standard input for "-"), without its line end. Nothing, and
// error set, when it is no regular file, cannot be read or is far too long for a password.
std::optional<std::string> ReadPasswordFile(const std::string& path, std::string* error);

// The password from the environment, when the variable is set.
std::optional<std::string> PasswordFromEnvironment();

}  // namespace kvl::cli
