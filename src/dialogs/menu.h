#pragma once
// The options menu: its items, their check and enable rules and their actions.

#include <vector>

#include "core/host.h"

namespace vz {

struct Machine;

// The menu's lines in order, with the current check marks and enabled states.
std::vector<MenuLine> menu_lines(const Machine& m);

// Opens the menu at the logo (its button, Esc and the context-menu key) or at a
// point of the window (a right-button press), with menu_open set around it and
// the chosen item's action.
void open_popup_menu(Machine& m);
void open_popup_menu_at(Machine& m, int x, int y);
void run_menu_item(Machine& m, MenuItem item);

// Shows one of the program's windows with joystick polling paused around it.
void show_dialog_paused(Machine& m, Dialog d);

}  // namespace vz
