// SPDX-License-Identifier: MIT
#include "platform/dialogs.h"

#include "core/machine.h"
#include "platform/about_window.h"
#include "platform/help_window.h"
#include "platform/input_window.h"
#include "platform/precursor_window.h"

namespace vz {

void run_dialog(Machine& m, ArtLibrary& art, QtHost& host, QWidget* parent, Dialog dialog) {
  // Over a hidden main window (the manual alone) the window stands by itself.
  QWidget* owner = m.display.chrome.window_visible ? parent : nullptr;
  switch (dialog) {
    case Dialog::help:
      return HelpWindow(m, host, art, owner).run();
    case Dialog::about:
      return AboutWindow(m, host, art, owner).run();
    case Dialog::input:
      return InputWindow(m, host, owner).run();
    case Dialog::precursor:
      return PrecursorWindow(m, host, art, owner).run();
  }
}

}  // namespace vz
