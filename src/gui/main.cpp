// kvlwriter: the desktop control program of the serial device programmer.
#include "gui/programmer_app.h"
#include "gui/qt_operator.h"

int main(int argc, char** argv) {
  kvl::CProgrammerApp app(argc, argv);
  kvl::Station station;
  kvl::Panel panel;
  kvl::QtOperator op(panel);
  kvl::IdleOperationStarter starter;

  auto window = kvl::BuildMainWindow(station, panel, op, starter);
  op.SetOwner(window.get());
  // Start-up: the remembered port and writer detection come here.
  int status = app.Run(*window);
  op.Close();
  return status;
}
