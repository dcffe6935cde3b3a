#include "cli/cli_session.h"

#include <cctype>
#include <iostream>

#include "app/startup.h"
#include "app/window_hooks.h"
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

}  // namespace

struct CliSession::NoFrontEnd : FrontEnd {
  void CloseWindow() override {}
  void OpenLink() override {}
  void UpdateCursor() override {}
};

CliSession::CliSession(CliSettings settings)
    : settings_(std::move(settings)),
      settingsFile_(SettingsFile::DefaultPath()),
      op_(settings_.answers, settings_.json),
      frontEnd_(std::make_unique<NoFrontEnd>()) {
  settingsFile_.Load();
  posixOpener_ = std::make_unique<PosixPortOpener>(&settingsFile_);
}

CliSession::~CliSession() {
  // The worker ends before the window logic and the virtual writer it may still use.
  session_.reset();
}

int CliSession::UsageError(const std::string& text) {
  error_ = text;
  if (!settings_.json) std::cerr << "kvlwriter-cli: " << text << std::endl;
  return kExitUsage;
}

int CliSession::Connect() {
  PortOpener* opener = posixOpener_.get();
  if (settings_.virtualWriter) {
    std::string why;
    virtualLine_ = VirtualLine::Start(*posixOpener_, &why);
    if (!virtualLine_) return UsageError("无法启动虚拟编程器: " + why);
    opener = virtualLine_.get();
    if (!settings_.json) {
      std::cerr << "虚拟编程器已启动: " << VirtualLine::kPortName << " -> "
                << virtualLine_->DevicePath() << std::endl;
    }
  }
  session_ = std::make_unique<WriterSession>(station_, panel_, op_, clock_, *opener);
  window_ = std::make_unique<MainWindow>(station_, panel_, op_, *session_, *frontEnd_);
  session_->SetHooks(MakeWindowHooks(*window_));

  if (settings_.port) {
    port_ = NormalisePort(*settings_.port);
  } else if (settings_.virtualWriter) {
    port_ = VirtualLine::kPortName;
  } else {
    port_ = RememberedPort(settingsFile_);
  }
  session_->Startup(port_);
  session_->WaitIdle();
  if (port_.empty()) return UsageError("未指定端口: 请使用 --port NAME 或 --virtual");

  if (const std::string why = ApplyPanelOptions(settings_.panel, panel_, *window_); !why.empty()) {
    return UsageError(why);
  }
  return Outcome();
}

void CliSession::Run(std::uint8_t code) {
  session_->StartOperation(code);
  session_->WaitIdle();
}

int CliSession::Outcome() const {
  return station_.LinkFailed || !station_.PortStarted ? kExitFailed : kExitOk;
}

}  // namespace kvl::cli
