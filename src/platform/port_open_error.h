#pragma once
// The sentence that says why a serial port could not be opened, in the operator's
// language: the device path, and what to do about the common causes.
#include <string>

namespace kvl {

// name is the port as the operator chose it ("COM1" or a path), devicePath the device it
// leads to, error the errno of the step that failed.
std::string PortOpenError(const std::string& name, const std::string& devicePath, int error);

}  // namespace kvl
