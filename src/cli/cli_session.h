#pragma once
// The program without a window: the same station, Panel, window logic and worker the Qt
// window uses, driven by one command of the command line.
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/panel.h"
#include "app/writer_session.h"
#include "cli/cli_operator.h"
#include "cli/json.h"
#include "cli/panel_options.h"
#include "platform/clock.h"
#include "platform/settings_file.h"

namespace kvl {
class VirtualLine;
}

namespace kvl::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;  // usage, file and set-up errors

struct CliSettings {
  std::optional<std::string> port;  // --port
  bool virtualWriter = false;       // --virtual
  PanelOptions panel;
  CliOperator::Answers answers;
  bool json = false;
};

class CliSession {
 public:
  explicit CliSession(CliSettings settings);
  ~CliSession();

  // Start-up on the chosen port (--port, the virtual writer's COM1, or the remembered
  // port), then the option setters. kExitOk when the writer answered.
  int Connect();
  // Runs one operation to its end.
  void Run(std::uint8_t code);
  // kExitOk while LinkFailed is clear, else kExitFailed.
  int Outcome() const;

  // Reports a usage or file error and returns kExitUsage.
  int UsageError(const std::string& text);

  const CliSettings& settings() const { return settings_; }
  const std::string& Port() const { return port_; }
  Station& station() { return station_; }
  Panel& panel() { return panel_; }
  CliOperator& op() { return op_; }
  MainWindow& window() { return *window_; }
  WriterSession& writer() { return *session_; }
  // Members a command adds to the --json result object.
  JsonObject& Result() { return result_; }
  const JsonObject& Result() const { return result_; }
  const std::string& Error() const { return error_; }

 private:
  struct NoFrontEnd;

  CliSettings settings_;
  SettingsFile settingsFile_;
  Station station_;
  Panel panel_;
  CliOperator op_;
  RealClock clock_;
  std::unique_ptr<PortOpener> posixOpener_;
  std::unique_ptr<VirtualLine> virtualLine_;
  std::unique_ptr<NoFrontEnd> frontEnd_;
  std::unique_ptr<WriterSession> session_;
  std::unique_ptr<MainWindow> window_;
  std::string port_;
  std::string error_;
  JsonObject result_;
};

}  // namespace kvl::cli
