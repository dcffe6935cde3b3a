/*
 * Turns the found ports into probe paths and tries each path in turn for an answering writer.
 * Every probe builds a fresh station, panel, link and silent operator, so the probe shows no texts
 * or dialogs.
 */
#include "app/port_search.h"

#include <memory>

#include "app/detection.h"
#include "app/panel.h"

namespace kvl {
namespace {

// The probe's texts go nowhere: only whether a writer answered matters.
class SilentOperator final : public Operator {
 public:
  void SetStatusText(const std::string&) override {}
  Answer MessageBox(const std::string&, const std::string&, Icon, Buttons) override {
    return Answer::kOk;
  }
};

}  // namespace

std::vector<std::string> ProbePaths(const std::vector<FoundPort>& found, const PortLister& lister) {
  std::vector<std::string> paths;
  for (const FoundPort& port : found) {
    if (!port.accessProblem.empty()) {
      // An empty path keeps the list aligned index for index with found, and FindWriterPort skips
      // it.
      paths.emplace_back();
      continue;
    }
    paths.push_back(lister.OnThisMachine(port.byIdNames.empty() ? port.device : port.byIdNames.front()));
  }
  return paths;
}

std::optional<std::string> FindWriterPort(const std::vector<std::string>& devices,
                                          PortOpener& opener, Clock& clock) {
  for (const std::string& device : devices) {
    if (device.empty()) continue;
    auto station = std::make_unique<Station>();  // its images are too large for the stack
    Panel panel;
    SilentOperator op;
    Link link(*station, op, clock);
    Context ctx{*station, link, panel, op, {}};
    // The hook only writes the signature into the probe's own block, so the window's options play
    // no part in the exchange.
    ctx.hooks.RefreshCommandBlock = [&station] { station->Block.WriteSignature(); };
    // The first device that opens and answers is returned; the rest are not probed.
    if (OpenPort(ctx, opener, device)) return device;
  }
  return std::nullopt;
}

}  // namespace kvl
