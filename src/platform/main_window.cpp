#include "platform/main_window.h"

#include "core/machine.h"
#include "platform/qt_host.h"

namespace vz {

MainWindow::MainWindow(Machine& m, QtHost& host) : m_(m), host_(host) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFixedSize(kClientWidth, kClientHeight);
  host_.set_main_window(this);
}

}  // namespace vz
