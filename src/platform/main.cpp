#include <QApplication>
#include <QScreen>

#include "core/machine.h"
#include "platform/art.h"
#include "platform/dialogs.h"
#include "platform/main_window.h"
#include "platform/qt_host.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(vz::kTitle));
  vz::QtHost host(QApplication::arguments());
  vz::Machine machine(host);
  vz::ArtLibrary art;
  vz::MainWindow window(machine, host, art);
  host.set_view_sync([&window] { window.sync_view(); });
  host.set_dialog_runner([&](vz::Dialog d) { vz::run_dialog(machine, art, host, &window, d); });

  vz::form_load(machine);

  window.sync_view();
  if (const QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
  }
  if (machine.display.chrome.window_visible) window.show();
  return QApplication::exec();
}
