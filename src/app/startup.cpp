/*
 * Reads and writes the remembered COM port in the settings file and sets up the window around
 * start-up. PrepareStartup runs before the writer is probed: it disables the boxes start-up fills,
 * clears the station's link flags, hides the memory view and fills the buffers. FinishStartup then
 * writes the default address range and counters and syncs the ID code switch from the command
 * block. The four-entry port table links each setting value, port name and button.
 */
#include "app/startup.h"

#include <array>

#include "station/control_ids.h"

namespace kvl {
namespace {

struct PortName {
  const char* setting;
  const char* port;
  int button;
};
constexpr std::array<PortName, 4> kPorts{{
    {"com1", "COM1", id::kCom1},
    {"com2", "COM2", id::kCom2},
    {"com3", "COM3", id::kCom3},
    {"com4", "COM4", id::kCom4},
}};

// The boxes start-up writes while the writer is probed or after it.
constexpr int kFilledByStartup[] = {id::kStartAddress, id::kEndAddress, id::kSuccessCount,
                                    id::kFailureCount, id::kIdRomAddress, id::kIdStart,
                                    id::kIdStep};

}  // namespace

std::string RememberedPort(const SettingsFile& settings) {
  const auto value = settings.Get(SettingsFile::kPortSection, SettingsFile::kPortValue);
  // A missing key or a value other than com1..com4 gives an empty name, meaning no port is
  // remembered.
  if (!value) return {};
  for (const PortName& p : kPorts) {
    if (*value == p.setting) return p.port;
  }
  return {};
}

void SavePortSetting(SettingsFile& settings, const Controls& controls) {
  // With no COM button checked, "com0" is saved, and RememberedPort later reads it back as no
  // port.
  std::string value = "com0";
  for (const PortName& p : kPorts) {
    if (controls.Checked(p.button)) {
      value = p.setting;
      break;
    }
  }
  // Keeps whatever else the file holds, such as the port mapping.
  settings.Update({{SettingsFile::kPortSection, SettingsFile::kPortValue, value}});
}

int PortButtonFor(const std::string& portName) {
  for (const PortName& p : kPorts) {
    if (portName == p.port) return p.button;
  }
  // A name outside COM1..COM4 gives 0, which no port button uses here.
  return 0;
}

void ShowProbedPort(Controls& controls, const std::string& portName) {
  const int button = PortButtonFor(portName);
  // An unknown name leaves the port buttons as they are; a known one checks its button and
  // unchecks the other three.
  if (button == 0) return;
  for (const PortName& p : kPorts) controls.SetChecked(p.button, p.button == button);
}

void PrepareStartup(Context& ctx) {
  Station& st = ctx.station;
  ctx.controls.SetChecked(id::kDebugMode, false);
  for (int box : kFilledByStartup) ctx.controls.SetEnabled(box, false);
  st.PortStarted = false;
  st.WriterFound = false;
  st.LinkFailed = false;
  st.AbortRequested = false;
  st.CodeDownloaded = false;
  for (int hidden : {id::kCodeViewGroup, id::kCodeViewList, id::kBack}) {
    ctx.controls.SetVisible(hidden, false);
  }
  st.FillCodeBuffer();
  st.FillTransmitImage();
}

void FinishStartup(Context& ctx) {
  Station& st = ctx.station;
  Controls& c = ctx.controls;
  c.SetText(id::kStartAddress, "0000");
  c.SetText(id::kEndAddress, "1FFF");
  c.SetText(id::kVppText, c.Checked(id::kVppVcc) ? "VCC" : "12.0");
  c.SetEnabled(id::kVddText, false);
  c.SetEnabled(id::kVppText, false);
  for (int box : {id::kStartAddress, id::kEndAddress, id::kSuccessCount, id::kFailureCount}) {
    c.SetEnabled(box, true);
  }

  // The checked range matches the texts just written: 0x0000 to 0x1FFF.
  st.CheckedRange = AddressRange{0, 0x1FFF};
  st.SuccessCount = 0;
  st.FailureCount = 0;

  // The ID enable box and the three ID boxes follow the block's flag bit, which the command block
  // may already have set.
  const bool idEnabled = (st.Block.Flags() & flag_bit::kIdCodeEnabled) != 0;
  c.SetChecked(id::kIdEnable, idEnabled);
  for (int field : {id::kIdRomAddress, id::kIdStart, id::kIdStep}) c.SetEnabled(field, idEnabled);
}

}  // namespace kvl
