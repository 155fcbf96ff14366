#include "platform/program.h"

#include <QScreen>

#include "platform/dialogs.h"
#include "shell/shell.h"

namespace vz {

Program::Program(QStringList arguments)
    : host_(std::move(arguments)), machine_(host_), window_(machine_, host_, art_) {
  host_.set_view_sync([this] { window_.sync_view(); });
  host_.set_dialog_runner([this](Dialog d) { run_dialog(machine_, art_, host_, &window_, d); });
}

void Program::start() {
  form_load(machine_);
  window_.sync_view();
  if (const QScreen* screen = window_.screen()) {
    window_.move(screen->availableGeometry().center() - window_.rect().center());
  }
  if (machine_.display.chrome.window_visible) window_.show();
}

}  // namespace vz
