#include "cli/cli_session.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/startup.h"
#include "app/window_hooks.h"
#include "cli/port_finder.h"
#include "link/trace_log.h"
#include "ops/ops_texts.h"
#include "sim/virtual_line.h"

namespace kvl::cli {
namespace {

// "com3" and "COM3" both name the window's COM3; anything else is a device path.
std::string NormalisePort(const std::string& name) {
  if (name.size() == 4 && (name.rfind("com", 0) == 0 || name.rfind("COM", 0) == 0) &&
      name[3] >= '1' && name[3] <= '4') {
    return std::string("COM") + name[3];
  }
  return name;
}

// The extension the loader needs for what standard input held.
const char* ExtensionFor(const std::string& content) {
  if (content.rfind("THISFILEISLOCKED", 0) == 0) return ".kvl";
  const auto first = content.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && content[first] == ':') return ".hex";
  return ".bin";
}

}  // namespace

struct CliSession::NoFrontEnd : FrontEnd {
  void CloseWindow() override {}
  void OpenLink() override {}
  void UpdateCursor() override {}
};

// The ports as the session reaches them: COM1 leads to the built-in virtual writer once it
// runs, every other name (and COM1 without it) to the real ports.
struct CliSession::LineOpener : PortOpener {
  explicit LineOpener(CliSession& s) : session(s) {}
  std::unique_ptr<SerialPort> Open(const std::string& portName, std::string* error) override {
    PortOpener& opener = session.virtualLine_
                             ? static_cast<PortOpener&>(*session.virtualLine_)
                             : *session.posixOpener_;
    return opener.Open(portName, error);
  }
  CliSession& session;
};

CliSession::CliSession(CliSettings settings)
    : settings_(std::move(settings)),
      settingsFile_(SettingsFile::DefaultPath()),
      op_(settings_.answers,
          [this] {
            OutputOptions output = settings_.output;
            output.json = settings_.json;
            return output;
          }(),
          clock_),
      frontEnd_(std::make_unique<NoFrontEnd>()) {
  settingsFile_.Load();
  posixOpener_ = std::make_unique<PosixPortOpener>(&settingsFile_);
  lineOpener_ = std::make_unique<LineOpener>(*this);
}

CliSession::~CliSession() {
  // The worker ends before the window logic and the virtual writer it may still use.
  session_.reset();
  if (!tempDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
  }
}

int CliSession::UsageError(const std::string& text) {
  error_ = text;
  if (!settings_.json) op_.ShowError("kvlwriter-cli: " + text);
  return kExitUsage;
}

void CliSession::StartCommand() {
  result_ = JsonObject();
  error_.clear();
}

bool CliSession::Build() {
  if (session_) return true;
  PortOpener* opener = lineOpener_.get();
  if (settings_.sharedTrace) {
    tracingOpener_ = std::make_unique<TracingOpener>(*lineOpener_, settings_.sharedTrace);
    opener = tracingOpener_.get();
  } else if (!settings_.trace.empty()) {
    std::string why;
    tracingOpener_ = TracingOpenerFor(settings_.trace, *lineOpener_, &why);
    if (!tracingOpener_) {
      UsageError(why);
      return false;
    }
    opener = tracingOpener_.get();
  }
  session_ = std::make_unique<WriterSession>(station_, panel_, op_, clock_, *opener);
  window_ = std::make_unique<MainWindow>(station_, panel_, op_, *session_, *frontEnd_);
  session_->SetHooks(MakeWindowHooks(*window_));
  return true;
}

std::string CliSession::ChoosePort() const {
  if (settings_.port) return NormalisePort(*settings_.port);
  if (settings_.virtualWriter) return VirtualLine::kPortName;
  return RememberedPort(settingsFile_);
}

bool CliSession::StartVirtualWriter() {
  if (!settings_.virtualWriter || virtualLine_) return true;
  std::string why;
  virtualLine_ = VirtualLine::Start(*posixOpener_, &why);
  if (!virtualLine_) {
    UsageError("无法启动虚拟编程器: " + why);
    return false;
  }
  if (settings_.output.verbose) {
    op_.ShowNote(std::string("虚拟编程器已启动: ") + VirtualLine::kPortName + " -> " +
                 virtualLine_->DevicePath());
  }
  return true;
}

int CliSession::StartWithoutLink() {
  if (stage_ != Stage::kNone) return kExitOk;
  if (!Build()) return kExitUsage;
  // The start-up steps of the window without its probe; the worker is idle, so this thread
  // is the only one using the station. The PC's code buffer stands in for the writer's
  // memory here, as it does in debug mode: the flags that let operations start say so.
  Context& ctx = session_->context();
  PrepareStartup(ctx);
  FinishStartup(ctx);
  station_.PortStarted = true;
  station_.WriterFound = true;
  stage_ = Stage::kWithoutLink;
  if (const std::string why = ApplyPanelOptions(settings_.panel, panel_, *window_); !why.empty()) {
    return UsageError(why);
  }
  return kExitOk;
}

int CliSession::Connect() {
  if (stage_ == Stage::kLinked) return station_.WriterFound ? kExitOk : kExitFailed;
  port_ = ChoosePort();
  if (port_.empty()) {
    op_.SetStatusText(text::kClickPortFirst);
    op_.ShowResult(text::kClickPortFirst);
    return UsageError("未指定端口: 请使用 --port NAME 或 --virtual");
  }
  if (!StartVirtualWriter()) return kExitUsage;
  if (port_ == kAutoPort) {
    port_ = FindAutoPort(*lineOpener_, clock_, &settingsFile_);
    if (port_.empty()) return UsageError("未找到应答的编程器 (--port auto 探测了所有可以打开的串口)");
    op_.ShowNote("找到编程器: " + port_);
  }

  const std::size_t mark = op_.Mark();
  if (stage_ == Stage::kNone) {
    if (!Build()) return kExitUsage;
    session_->Startup(port_);
    session_->WaitIdle();
    stage_ = Stage::kLinked;
    if (const std::string why = ApplyPanelOptions(settings_.panel, panel_, *window_);
        !why.empty()) {
      return UsageError(why);
    }
  } else {
    // As the operator clicks the port's button: the probe alone, the options kept.
    session_->DetectWriter(port_);
    session_->WaitIdle();
    stage_ = Stage::kLinked;
  }
  const int outcome = Outcome();
  if (outcome != kExitOk && !op_.output().verbose) {
    // The probe's last text says why; on success the commands say what they did.
    const auto texts = op_.StatusesSince(mark);
    if (!texts.empty()) op_.ShowResult(texts.back());
  }
  return outcome;
}

int CliSession::Outcome() const {
  return station_.LinkFailed || !station_.PortStarted || !station_.WriterFound ? kExitFailed
                                                                                : kExitOk;
}

std::string CliSession::TemporaryPath(const std::string& name) {
  if (tempDir_.empty()) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kvlwriter-cli-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    tempDir_ = pattern;
  }
  return tempDir_ + "/" + name;
}

std::string CliSession::InputFile(const std::string& name) {
  if (name != "-") return name;
  if (!stdinFile_.empty()) return stdinFile_;  // standard input is read once
  const std::string content{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
  const std::string path = TemporaryPath(std::string("stdin") + ExtensionFor(content));
  if (path.empty()) return {};
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) return {};
  stdinFile_ = path;
  return path;
}

}  // namespace kvl::cli
