#include <QApplication>

#include "core/machine.h"
#include "platform/main_window.h"
#include "platform/qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vz::QtHost host(QApplication::arguments());
  vz::Machine machine(host);
  vz::MainWindow window(machine, host);
  window.show();
  return QApplication::exec();
}
