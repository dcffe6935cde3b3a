#pragma once
// The worker body: start steps, dispatch on the command block's operation code, end steps.
#include "link/context.h"
#include "ops/operation_table.h"

namespace kvl {

// Runs the operation whose code is in byte 5 of the command block. Also called nested, on
// the same thread, by operations that run others (auto-programming, EEPROM initialisation);
// while AutoProgramming is set the end steps are left to the enclosing sequence.
void RunOperation(Context& ctx);
void RunOperation(Context& ctx, const OperationTable& table);

}  // namespace kvl
