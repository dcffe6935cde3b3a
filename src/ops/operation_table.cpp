#include "ops/operation_table.h"

#include "config/code_operations.h"
#include "config/id_code.h"
#include "config/password.h"
#include "config/programmer_storage.h"
#include "ops/auto_program.h"
#include "ops/chip_blocks.h"
#include "ops/chip_checks.h"
#include "ops/chip_command.h"
#include "ops/chip_copy.h"
#include "ops/debug_mode.h"
#include "ops/download.h"
#include "ops/programming.h"

namespace kvl {
namespace {

// Operations 50 .. 57 share the memory view; it needs the code that started it.
void CodeViewOperation(Context& ctx) { CodeView(ctx, ctx.station.Block.Operation()); }

// Operation 9: in debug mode the PC reads the chip back itself.
void VerifyChip(Context& ctx) {
  if (DebugMode(ctx)) {
    VerifyOnPc(ctx);
  } else {
    VerifyOnWriter(ctx, kVerifyChipCode);
  }
}

// Operations 14 and 26: in debug mode the PC reads the chip (16) or master chip (22) into
// its buffer.
void CopyChip(Context& ctx) {
  if (DebugMode(ctx)) {
    CopyChipToBuffer(ctx, kReadChipCode);
  } else {
    CopyChipToMemory(ctx, kCopyChipCode);
  }
}

void CopyMasterChip(Context& ctx) {
  if (DebugMode(ctx)) {
    CopyChipToBuffer(ctx, kReadMasterChipCode);
  } else {
    CopyChipToMemory(ctx, kCopyMasterChipCode);
  }
}

void ProgramChip(Context& ctx) { ProgramFromMemory(ctx, kProgramFromMemoryCode); }

}  // namespace

const OperationTable& Operations() {
  // One row per operation code the worker dispatches; each operation joins the table here
  // when it is built.
  static const OperationTable table{
      {2, DownloadCode},
      {4, ChipChecksum},
      {5, ProgrammerChecksum},
      {6, BlankCheck},
      {7, ChipCommand},
      {8, AutoProgram},
      {9, VerifyChip},
      {10, ChipCommand},
      {11, ChipCommand},
      {12, ChipCommand},
      {13, ChipCommand},
      {14, CopyChip},
      {15, SaveMemoryAsHex},
      {18, ProgramChip},
      {19, ChooseFileAndDownload},
      {26, CopyMasterChip},
      {28, ChangePassword},
      {39, WriteIdCode},
      {40, ProgramDirect},
      {41, InitProgrammerStorage},
      {43, ChipCommand},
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
