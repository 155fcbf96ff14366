// SPDX-License-Identifier: MIT
#pragma once
// The about box: version, credits, a status line that cycles, a bouncing icon,
// two links and a logo that slides the panel away to show more credits.

#include <string>

namespace vz {

struct Machine;

std::string version_text();  // "Version: " and the build's version

void about_load(Machine& m);
void about_status_tick(Machine& m);  // its status-cycle timer
void about_icon_tick(Machine& m);    // its bouncing-icon timer
void about_ok_click(Machine& m);
void about_link_choice(Machine& m, int which);  // the buttons "1" and "2"
void about_link_click(Machine& m);
void about_logo_press(Machine& m);
void about_logo_release(Machine& m);
void about_logo_click(Machine& m);

// The mouse over the window's parts: the link label itself, or anywhere else.
void about_hover(Machine& m, bool over_link);

// The address the link shows now.
const std::string& about_link_address(Machine& m);

}  // namespace vz
