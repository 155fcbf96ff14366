// SPDX-License-Identifier: MIT
#include "platform/program.h"

#include "platform/dialogs.h"
#include "platform/program_window.h"
#include "shell/shell.h"

namespace vz {

Program::Program(QStringList arguments)
    : host_(std::move(arguments)), machine_(host_), window_(machine_, host_, art_) {
  host_.set_view_sync([this] { window_.sync_view(); });
  host_.set_dialog_runner([this](Dialog d) { run_dialog(machine_, art_, host_, &window_, d); });
}

void Program::prepare_toolkit() {
  // The X server reads each repaint from shared memory, and the toolkit then asks it
  // when it is done, a round trip that wakes two threads every frame. The device's
  // frames are small patches: sent over the connection they cost no answer.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

void Program::start() {
  form_load(machine_);
  window_.sync_view();
  centre_on_screen(&window_);
  if (machine_.display.chrome.window_visible) window_.show();
}

}  // namespace vz
