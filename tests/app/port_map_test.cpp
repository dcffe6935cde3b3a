// The port mapping behind the window's dialog: the choices offered per COM port, the
// current mapping shown, and what OK writes to the settings file.
#include <gtest/gtest.h>

#include <fstream>

#include "app/port_map.h"
#include "platform/port_names.h"
#include "port_tree.h"

namespace kvl {
namespace {

class PortMapTest : public ::testing::Test {
 protected:
  // Labels of a row's choices.
  static std::vector<std::string> Labels(const PortMapRow& row) {
    std::vector<std::string> labels;
    for (const PortChoice& c : row.choices) labels.push_back(c.label);
    return labels;
  }
  int IndexOf(const PortMapRow& row, const std::string& value) {
    for (std::size_t i = 0; i < row.choices.size(); ++i) {
      if (row.choices[i].value == value) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no choice " << value;
    return -1;
  }

  test::PortTree tree;
  SettingsFile settings{tree.SettingsPath()};
};

TEST_F(PortMapTest, OffersNoMappingThenByIdNamesThenDevices) {
  PortMap map(settings, tree.Lister());
  const std::vector<PortMapRow> rows = map.Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Labels(rows[0]),
            (std::vector<std::string>{"(默认) /dev/ttyS0", "by-id/usb-FTDI_A9-if00-port0 → /dev/ttyUSB1",
                                      "/dev/ttyUSB1", "/dev/ttyACM0 (无权打开)", "/dev/ttyS0",
                                      "/dev/ttyUSB0"}));
  EXPECT_EQ(rows[3].choices[0].label, "(默认) /dev/ttyS3");
  // What is saved is where the device is on this machine; no mapping saves nothing.
  EXPECT_EQ(rows[0].choices[0].value, "");
  EXPECT_EQ(rows[0].choices[1].value, tree.At("/dev/serial/by-id/usb-FTDI_A9-if00-port0"));
  EXPECT_NE(rows[0].choices[3].problem.find("dialout"), std::string::npos);
  for (const PortMapRow& row : rows) {
    EXPECT_EQ(row.current, 0) << row.port;
    EXPECT_EQ(row.environmentVariable, "") << row.port;
  }
}

TEST_F(PortMapTest, ShowsTheCurrentMappingAnAbsentDeviceAndTheEnvironment) {
  std::ofstream(tree.SettingsPath()) << "[ports]\nCOM2=" << tree.At("/dev/ttyUSB0")
                                     << "\nCOM3=/dev/ttyUSB9\n";
  settings.Load();
  ::setenv("KVLWRITER_COM4", "/dev/pts/7", 1);
  PortMap map(settings, tree.Lister());
  const std::vector<PortMapRow> rows = map.Rows();

  EXPECT_EQ(rows[0].current, 0);
  EXPECT_EQ(rows[1].current, IndexOf(rows[1], tree.At("/dev/ttyUSB0")));
  // An adapter unplugged keeps its mapping, shown as not found.
  EXPECT_EQ(rows[2].choices.back().label, "/dev/ttyUSB9 (未找到该设备)");
  EXPECT_EQ(rows[2].current, static_cast<int>(rows[2].choices.size()) - 1);
  EXPECT_EQ(rows[3].environmentVariable, "KVLWRITER_COM4");
  EXPECT_EQ(rows[3].environmentDevice, "/dev/pts/7");
  EXPECT_EQ(rows[3].choices[0].label, "(默认) /dev/ttyS3");
}

TEST_F(PortMapTest, SavingWritesOnlyTheChangedPortsAndKeepsTheRestOfTheFile) {
  const std::string written = "; bench PC\n"
                              "[ports]\n"
                              "# the old adapter\n"
                              "COM2 = " + tree.At("/dev/ttyUSB0") + "   ; CH340\n"
                              "COM3=/dev/ttyUSB9\n"
                              "\n"
                              "[Software\\kvlwriter]\n"
                              "com-kvl20a=com2\n";
  std::ofstream(tree.SettingsPath()) << written;
  settings.Load();
  ::setenv("KVLWRITER_COM4", "/dev/pts/7", 1);
  PortMap map(settings, tree.Lister());
  const std::vector<PortMapRow> rows = map.Rows();

  // COM1 to the by-id name, COM2 back to its default, COM3 unchanged, COM4 set by the
  // environment and so left alone.
  const std::string byId = tree.At("/dev/serial/by-id/usb-FTDI_A9-if00-port0");
  ASSERT_TRUE(map.Save(rows, {IndexOf(rows[0], byId), 0, rows[2].current, 1}));

  EXPECT_EQ(tree.FileText(), "; bench PC\n"
                             "[ports]\n"
                             "# the old adapter\n"
                             "COM3=/dev/ttyUSB9\n"
                             "COM1=" + byId + "\n"
                             "\n"
                             "[Software\\kvlwriter]\n"
                             "com-kvl20a=com2\n");
  // The port opener reads the same object: the change holds without a restart.
  EXPECT_EQ(DevicePathFor("COM1", &settings), byId);
  EXPECT_EQ(DevicePathFor("COM2", &settings), "/dev/ttyS1");

  // Nothing chosen differently writes nothing.
  std::ofstream(tree.SettingsPath()) << written;
  settings.Load();
  const std::vector<PortMapRow> again = map.Rows();
  ASSERT_TRUE(map.Save(again, {0, again[1].current, again[2].current, 0}));
  EXPECT_EQ(tree.FileText(), written);
}

TEST_F(PortMapTest, AFileThatCannotBeWrittenStillMapsThePortForThisRun) {
  std::ofstream(tree.root / "blocker");  // a file where the settings folder would be
  SettingsFile unwritable((tree.root / "blocker/kvlwriter.ini").string());
  PortMap map(unwritable, tree.Lister());
  const std::vector<PortMapRow> rows = map.Rows();
  EXPECT_FALSE(map.Save(rows, {IndexOf(rows[0], tree.At("/dev/ttyUSB0")), 0, 0, 0}));
  EXPECT_EQ(DevicePathFor("COM1", &unwritable), tree.At("/dev/ttyUSB0"));
  EXPECT_EQ(map.SettingsPath(), (tree.root / "blocker/kvlwriter.ini").string());
}

}  // namespace
}  // namespace kvl
