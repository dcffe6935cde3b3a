// config: probe the port, then print the configuration the writer reported, decoded.
#include "cli/command.h"
#include "cli/configuration_text.h"

namespace kvl::cli {

CliCommand ConfigCommand() {
  return {"config", "读取并显示编程器配置 (print the writer's configuration)", nullptr,
          [](CliSession& session, const CommandArguments&) {
            // A failed connection's own exit code is returned unchanged, and nothing else is added
            // to the result.
            if (const int connected = session.Connect(); connected != kExitOk) return connected;
            const auto config = session.writer().LastConfiguration();
            // With no configuration held, the failure goes both into the result object and to the
            // output.
            if (!config) {
              session.Result().Add("error", std::string("未能读取编程器配置"));
              session.op().ShowResult("未能读取编程器配置");
              return kExitFailed;
            }
            // The JSON member is the decoded object, and the text lines follow
            // DescribeConfiguration's order.
            session.Result().AddRaw("configuration", ConfigurationJson(*config));
            for (const auto& [label, value] : DescribeConfiguration(*config)) {
              session.op().ShowResult(label + ": " + value);
            }
            return kExitOk;
          }};
}

}  // namespace kvl::cli
