// SPDX-License-Identifier: MIT
#include "dialogs/bar.h"

#include "core/machine.h"
#include "dialogs/menu.h"
#include "shell/shell.h"

namespace vz {

void Command3_Click(Machine& m) {
  m.display.menu_open = 1;
  show_dialog_paused(m, Dialog::about);
  m.display.menu_open = 0;
}

void Command13_Click(Machine& m) {
  m.display.menu_open = 1;
  show_dialog_paused(m, Dialog::help);
  m.display.menu_open = 0;
}

void Command1_Click(Machine& m) {
  m.display.menu_open = 1;
  salir(m);
  m.display.menu_open = 0;
}

void form_QueryUnload(Machine& m) {
  if (m.shell.exit_asked == 1) return;
  // A dialog the request came over is still open afterwards.
  const int menu_was_open = m.display.menu_open;
  Command1_Click(m);
  m.display.menu_open = menu_was_open;
}

}  // namespace vz
