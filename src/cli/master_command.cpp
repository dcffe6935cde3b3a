// master: "内存代码制作脱机母片" on the code downloaded to the writer; the confirmation's
// marks are printed as a table and confirmed by --yes or on a terminal, the password taken
// from --password.
#include "app/app_texts.h"
#include "cli/command.h"
#include "cli/offline_steps.h"
#include "cli/operation_outcome.h"
#include "ops/master_chip_texts.h"
#include "station/control_ids.h"

namespace kvl::cli {
namespace {

int Run(CliSession& session, const CommandArguments&) {
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  const std::size_t mark = StatusMark(session);
  Click(session, id::kMakeMaster);
  // Without code downloaded in this run the window's own warning stops it.
  return OutcomeOrStop(session, mark, text::kMasterChipDone,
                       std::string(text::kM3));
}

}  // namespace

CliCommand MasterCommand() {
  return {"master", "内存代码制作脱机母片 (make the master chip from the downloaded code)", nullptr,
          Run};
}

}  // namespace kvl::cli
