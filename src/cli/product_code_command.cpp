// product-code set CODE --service-code CODE: F6's product code dialog answered from the
// arguments, then the EEPROM initialisation it starts. The code is typed in upper case, as
// the dialog's field does.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>

#include "app/window_messages.h"
#include "cli/command.h"
#include "cli/offline_steps.h"
#include "cli/operation_outcome.h"
#include "config/offline_texts.h"

namespace kvl::cli {
namespace {

// Handed to OutcomeOrStop as the second status text it watches for, next to the EEPROM-done text.
constexpr const char* kIllegalOperation = "非法操作!!";

int Run(CliSession& session, const CommandArguments& args) {
  // expected(2) guarantees two values, so at(1) below cannot throw; any word but "set" is a usage
  // error, raised before connecting.
  if (args.values.at(0) != "set") return session.UsageError("product-code set CODE --service-code CODE");
  std::string code = args.values.at(1);
  // The cast to unsigned char keeps bytes above 0x7F valid arguments to toupper; "ab12" becomes
  // "AB12".
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The result records only the first 8 characters ("ABCDEFGHIJ" gives "ABCDEFGH"), while the
  // dialog gets the whole code; it is added before connecting, so it appears even when the
  // connection fails.
  session.Result().Add("productCode", code.substr(0, 8));
  if (const int connected = session.Connect(); connected != kExitOk) return connected;
  // Must be set before F6 is sent, since the dialog takes its answer from here.
  session.op().answers().productCode =
      Operator::ProductCodeEntry{NamedOption(args, "service-code").value_or(""), code};
  // The mark comes before the hot key, so only status texts produced by this operation are judged.
  const std::size_t mark = StatusMark(session);
  session.window().Send(WindowMessage::kHotKey, kVkF6, 0);
  session.writer().WaitIdle();
  return OutcomeOrStop(session, mark, text::kEepromInitDone, kIllegalOperation);
}

}  // namespace

CliCommand ProductCodeCommand() {
  return {"product-code",
          "F6 设置产品SNC代码 (set CODE --service-code CODE: the writer's product code, then "
          "its EEPROM back to factory settings)",
          [](CLI::App& sub, CommandArguments& args) {
            // Exactly two positional values: the word and the code.
            sub.add_option("ARGS", args.values, "set CODE (at most 8 characters)")
                ->required()
                ->expected(2);
            sub.add_option("--service-code", args.options["service-code"],
                           "the service access code")
                ->required();
          },
          Run};
}

}  // namespace kvl::cli
