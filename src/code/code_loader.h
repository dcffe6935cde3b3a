#pragma once
// Loading a code file into the code buffer: raw BIN images, Intel HEX / OBJ text and
// locked ".kvl" files, chosen by the name's extension; and the open dialog behind
// "打开文件".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "code/password_check.h"
#include "link/context.h"

namespace kvl {

// Operation 19's dialog: on OK the chosen path goes into the path box (147) and the result
// is true; on Cancel the path box keeps its text and the result is false.
bool ChooseCodeFile(Context& ctx);

// Loads the file named in the path box. Success: the buffer holds the file, the range is
// 0 .. length-1 (16 bits), the start, end and checksum boxes and the status line say so,
// LinkFailed is clear. Failure: LinkFailed is set, the status line says why, and the
// buffer, the range and the boxes are as they were. A ".kvl" file asks for the password
// through checkPassword first.
void LoadCodeFile(Context& ctx, const PasswordCheck& checkPassword);
// The same, reading the file into scratch (resized to 1 MiB) instead of a megabyte of its
// own, for callers that load many files in a row.
void LoadCodeFile(Context& ctx, const PasswordCheck& checkPassword,
                  std::vector<std::uint8_t>& scratch);

// The last four characters of path in lower case (the whole path when it is shorter).
std::string LowerExtension(const std::string& path);

// Shows a failure: LinkFailed set and text on the status line.
void ReportLoadFailure(Context& ctx, const char* text);

}  // namespace kvl
