/*
 * Binds CheckPassword into each code operation so it fits the operation table; every wrapper only
 * forwards its arguments.
 */
#include "config/code_operations.h"

#include "code/code_loader.h"
#include "code/code_view.h"
#include "code/hex_saver.h"
#include "code/locked_file.h"
#include "config/password.h"

namespace kvl {

void LoadCodeFile(Context& ctx) { LoadCodeFile(ctx, CheckPassword); }

bool ChooseAndLoadFile(Context& ctx) {
  if (!ChooseCodeFile(ctx)) return false;
  LoadCodeFile(ctx, CheckPassword);
  // True once a file was chosen, whatever the load then did.
  return true;
}

void SaveMemoryAsHex(Context& ctx) { SaveMemoryAsHex(ctx, CheckPassword); }

void LockedFileOperation(Context& ctx) { LockedFileOperation(ctx, CheckPassword); }

void CodeView(Context& ctx, std::uint8_t code) { CodeView(ctx, code, CheckPassword); }

}  // namespace kvl
