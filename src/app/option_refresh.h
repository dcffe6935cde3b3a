#pragma once
// Copies the operator's options from the window's controls into the command block.
#include "station/command_block.h"
#include "station/controls.h"
#include "station/station.h"

namespace kvl {

// The data-format byte (7) alone: SAM counts 1, then Calm counts 2; neither keeps the byte.
void RefreshDataFormat(CommandBlock& block, const Controls& controls);

// Signature, chip type, data format, voltages, automatic steps, switches, counter maximum
// and checksum, in the order the writer's option bytes depend on (a later step may
// overwrite an earlier one). Byte 5 (the operation) is the caller's.
void RefreshCommandBlock(Station& station, const Controls& controls);

}  // namespace kvl
