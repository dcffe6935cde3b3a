// ports: the serial devices of this machine, the COMn each is mapped to, and whether the
// user may open them.

#include "cli/command.h"
#include "cli/port_finder.h"
#include "platform/settings_file.h"

namespace kvl::cli {
namespace {

// Comma-joins the names, e.g. {"COM1","COM3"} gives "COM1,COM3"; an empty list gives `none`, such
// as "-" for a device mapped to no COMn.
std::string Joined(const std::vector<std::string>& names, const char* none) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out.empty() ? none : out;
}

// Needs no connection: it loads the saved settings only for the COMn mapping and always returns
// kExitOk, even when nothing is found.
int ListPorts(CliSession& session, const CommandArguments&) {
  SettingsFile settings(SettingsFile::DefaultPath());
  settings.Load();
  const std::vector<FoundPort> ports = FindSerialPorts(&settings);
  std::vector<std::string> listed;
  for (const FoundPort& port : ports) {
    // An empty accessProblem means the device can be opened.
    const std::string access = port.accessProblem.empty() ? "可以打开" : port.accessProblem;
    std::string line = port.device + "\t" + Joined(port.comNames, "-") + "\t" + access;
    // Each line is device, COMn names and access separated by tabs, followed by the device's by-id
    // names on indented lines of their own.
    for (const std::string& name : port.byIdNames) line += "\n    " + name;
    listed.push_back(line);
    // With --json nothing is printed; the same lines go into the result as "ports", an empty list
    // when there are none.
    if (!session.settings().json) *session.settings().output.out << line << "\n";
  }
  if (ports.empty() && !session.settings().json) *session.settings().output.out << "未找到串口设备\n";
  session.Result().Add("ports", listed);
  return kExitOk;
}

}  // namespace

CliCommand PortsCommand() {
  return {"ports", "列出串口设备 (list the serial devices, their COMn and whether they open)",
          nullptr, ListPorts};
}

}  // namespace kvl::cli
