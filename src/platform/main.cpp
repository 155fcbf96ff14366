#include <QApplication>

#include "core/machine.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  vz::Program::prepare_toolkit();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(vz::kTitle));
  vz::Program program(QApplication::arguments());
  program.start();
  return QApplication::exec();
}
