#pragma once
// Operation 15: saving the writer's programmer memory over the address range as an Intel
// HEX file (type-00 records of at most 16 bytes, CR LF, no end record).
#include "code/password_check.h"
#include "link/context.h"

namespace kvl {

// Asks for the password and a file name, then reads the range (station.Range) 256-byte
// page by page with read code 3, or from the code buffer when debug mode counts, and
// writes each page's records before reading the next. Stops between pages when
// AbortRequested is set. The file is replaced only when the whole range was saved; any
// failure or abort leaves an existing file as it was.
void SaveMemoryAsHex(Context& ctx, const PasswordCheck& checkPassword);

}  // namespace kvl
