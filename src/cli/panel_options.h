#pragma once
// The command line's option setters: they set the window's option controls on the Panel
// before a command, as the operator would click them. Without them the writer's
// configuration, shown after detection, decides.
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"

namespace kvl::cli {

struct PanelOptions {
  std::optional<std::string> chip;     // otp | mtp
  std::optional<std::string> vdd;      // 5.0 | 3.3
  std::optional<std::string> vpp;      // 12 | vcc
  std::optional<std::string> format;   // sam | calm
  std::optional<std::string> start;    // hexadecimal address
  std::optional<std::string> end;
  std::optional<std::vector<std::string>> automatic;  // verify, read-protect, ...
  bool debugMode = false;
};

// The names --auto accepts, in the order of their buttons.
const std::vector<std::string>& AutoStepNames();

// Checks what the values alone can tell (hex digits of the addresses, a start above the
// end); the empty string when they are fine, else the reason.
std::string CheckPanelOptions(const PanelOptions& options);

// Sets the controls; returns the empty string, or the reason when a choice is not
// available on the chosen chip (the button is disabled).
std::string ApplyPanelOptions(const PanelOptions& options, Panel& panel, MainWindow& window);

}  // namespace kvl::cli
