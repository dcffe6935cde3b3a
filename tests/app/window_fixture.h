#pragma once
// A main window on the real Panel, with a recording Operator that can also answer the
// product code dialog, and fakes for the worker side and the toolkit.
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/window_logic.h"
#include "support/recording_operator.h"

namespace kvl::test {

class WindowOperator : public RecordingOperator {
 public:
  std::optional<ProductCodeEntry> AskProductCode() override { return productCode; }
  std::optional<ProductCodeEntry> productCode;
};

struct FakeStarter : OperationStarter {
  void StartOperation(std::uint8_t code) override { codes.push_back(code); }
  void DetectWriter(const std::string& portName) override { ports.push_back(portName); }
  void StartListener() override { ++listenerRuns; }
  std::vector<int> codes;
  std::vector<std::string> ports;
  int listenerRuns = 0;
};

struct FakeFrontEnd : FrontEnd {
  void CloseWindow() override { ++closes; }
  void OpenLink() override { ++linksOpened; }
  void UpdateCursor() override { ++cursorUpdates; }
  int closes = 0;
  int linksOpened = 0;
  int cursorUpdates = 0;
};

struct WindowFixture {
  Station station;
  Panel panel;
  WindowOperator op;
  FakeStarter starter;
  FakeFrontEnd frontEnd;
  MainWindow window{station, panel, op, starter, frontEnd};

  // A completed click as the view reports it: the button's state first, then the message.
  void Click(int id) {
    ApplyClickState(panel, id);
    window.Send(WindowMessage::kButtonClick, id, 0);
  }
};

}  // namespace kvl::test
