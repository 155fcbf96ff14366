// SPDX-License-Identifier: MIT
#pragma once
// The options menu: its items, their check and enable rules and their actions.

#include <optional>
#include <string_view>
#include <vector>

#include "core/host.h"

namespace vz {

struct Machine;

// The menu's lines in order, with the current check marks and enabled states.
std::vector<MenuLine> menu_lines(const Machine& m);
// The named item's line as the menu would show it now.
std::optional<MenuLine> menu_line(const Machine& m, std::string_view name);

// Opens the menu at the logo (its button, Esc and the context-menu key) or at a
// point of the window (a right-button press), with menu_open set around it and
// the chosen item's action.
void open_popup_menu(Machine& m);
void open_popup_menu_at(Machine& m, int x, int y);
// Esc and the context-menu key: the menu at the logo, the first press making the
// start click.
void open_popup_menu_by_key(Machine& m);

// Shows one of the program's windows with joystick polling paused around it.
void show_dialog_paused(Machine& m, Dialog d);

}  // namespace vz
