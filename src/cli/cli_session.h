#pragma once
// The program without a window: the same station, Panel, window logic and worker the Qt
// window uses, driven by the commands of one invocation one after another. The writer is
// probed when the first command that needs it runs; commands that work on the PC alone
// (loading a file, the buffer checksum, and in debug mode the download and the PC buffer's
// view) run without a port.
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
class TraceLog;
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
  bool json = false;                // --json
  std::string trace;                // --trace FILE ("-" = standard error); empty = none
  // A trace log already open, shared by the sessions of several writers; wins over trace.
  std::shared_ptr<TraceLog> sharedTrace;
  OutputOptions output;             // -q, -v, --beep (json is copied in)
};

// What the program commands of a session judged: the chips, and whether a link fault
// ended a series.
struct ChipTally {
  int good = 0;
  int bad = 0;
  bool linkStopped = false;
};

class CliSession {
 public:
  explicit CliSession(CliSettings settings);
  ~CliSession();

  // The writer is needed: start-up on the chosen port (--port, the virtual writer's COM1,
  // or the remembered port) and the option setters, or, after commands that ran without
  // it, the probe of that port as a click on its button. Once linked, the later calls only
  // say whether the writer is still found. kExitOk when the writer answered.
  int Connect();
  // The commands that need no writer: the start-up steps without a probe and the option
  // setters. Nothing happens when the program has started already.
  int StartWithoutLink();
  // True once a probe was made (whatever it found).
  bool Linked() const { return stage_ == Stage::kLinked; }

  // kExitOk while LinkFailed is clear, else kExitFailed.
  int Outcome() const;

  // Reports a usage or file error and returns kExitUsage.
  int UsageError(const std::string& text);

  // The file a command names for reading: the name itself, or for "-" a copy of standard
  // input in a private temporary folder, its extension taken from the content (a locked
  // file, Intel HEX text, or else raw binary). Empty when standard input cannot be copied.
  std::string InputFile(const std::string& name);
  // A fresh path in the private temporary folder, for a file that goes to standard output.
  std::string TemporaryPath(const std::string& name);

  const CliSettings& settings() const { return settings_; }
  const std::string& Port() const { return port_; }
  Station& station() { return station_; }
  Panel& panel() { return panel_; }
  CliOperator& op() { return op_; }
  MainWindow& window() { return *window_; }
  WriterSession& writer() { return *session_; }
  // Members the running command adds to its --json result object; emptied between commands.
  JsonObject& Result() { return result_; }
  const JsonObject& Result() const { return result_; }
  const std::string& Error() const { return error_; }
  void StartCommand();
  ChipTally& Tally() { return tally_; }

 private:
  enum class Stage { kNone, kWithoutLink, kLinked };
  struct NoFrontEnd;
  struct LineOpener;

  // Builds the session and window logic once; false (a usage error shown) when the trace
  // file cannot be written.
  bool Build();
  std::string ChoosePort() const;
  bool StartVirtualWriter();

  CliSettings settings_;
  SettingsFile settingsFile_;
  Station station_;
  Panel panel_;
  RealClock clock_;
  CliOperator op_;
  std::unique_ptr<PortOpener> posixOpener_;
  std::unique_ptr<VirtualLine> virtualLine_;
  std::unique_ptr<LineOpener> lineOpener_;
  std::unique_ptr<PortOpener> tracingOpener_;  // --trace: wraps lineOpener_
  std::unique_ptr<NoFrontEnd> frontEnd_;
  std::unique_ptr<WriterSession> session_;
  std::unique_ptr<MainWindow> window_;
  Stage stage_ = Stage::kNone;
  std::string port_;
  std::string error_;
  std::string tempDir_;
  std::string stdinFile_;
  JsonObject result_;
  ChipTally tally_;
};

}  // namespace kvl::cli
