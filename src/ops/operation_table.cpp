#include "ops/operation_table.h"

#include "config/buzzer.h"
#include "config/code_operations.h"
#include "config/counters.h"
#include "config/eeprom_init.h"
#include "config/password.h"
#include "config/writer_lock.h"
#include "ops/run_operation.h"

namespace kvl {
namespace {

// Operations 50 .. 57 share the memory view; it needs the code that started it.
void CodeViewOperation(Context& ctx) { CodeView(ctx, ctx.station.Block.Operation()); }

// Operation 19: the open dialog, then the load of the chosen file. (The download that
// follows a chosen file joins here when it is built.)
void ChooseFileOperation(Context& ctx) { ChooseAndLoadFile(ctx); }

// Operation 30 ends with the storage initialisation, run nested on this worker.
void EepromInitOperation(Context& ctx) {
  InitialiseEeprom(ctx, [](Context& nested) { RunOperation(nested); });
}

}  // namespace

const OperationTable& Operations() {
  // One row per operation code the worker dispatches; each operation joins the table here
  // when it is built.
  static const OperationTable table{
      {15, SaveMemoryAsHex},
      {19, ChooseFileOperation},
      {28, ChangePassword},
      {30, EepromInitOperation},
      {32, SetCounters},
      {33, SetWriterLock},
      {34, SwitchBuzzer},
      {35, ClearCounter},
      {36, PauseCounting},
      {44, LockedFileOperation},
      {50, CodeViewOperation},
      {51, CodeViewOperation},
      {52, CodeViewOperation},
      {53, CodeViewOperation},
      {54, CodeViewOperation},
      {55, CodeViewOperation},
      {56, CodeViewOperation},
      {57, CodeViewOperation},
  };
  return table;
}

}  // namespace kvl
