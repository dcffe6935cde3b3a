#pragma once
// The code-file and memory-view operations with the operation password check bound in, in
// the shape the operation table takes (void(Context&)).
#include <cstdint>

#include "link/context.h"

namespace kvl {

// Loads the file in the path box (download calls it first).
void LoadCodeFile(Context& ctx);
// Operation 19's first half: the open dialog, then the load when a file was chosen.
// Returns whether a file was chosen.
bool ChooseAndLoadFile(Context& ctx);
// Operation 15.
void SaveMemoryAsHex(Context& ctx);
// Operation 44 (after the F8 question, which the dispatcher asks).
void LockedFileOperation(Context& ctx);
// Operations 50 .. 57.
void CodeView(Context& ctx, std::uint8_t code);

}  // namespace kvl
