// SPDX-License-Identifier: MIT
#pragma once
// The bar's About, Help and Exit buttons, and the window's close request, which
// asks the exit question as Exit does. Each keeps menu_open set while its window
// or question is up.

namespace vz {

struct Machine;

void Command3_Click(Machine& m);   // About
void Command13_Click(Machine& m);  // Help
void Command1_Click(Machine& m);   // Exit
// A close request from the window manager (the title bar's box, Alt+F4, the task
// bar): the exit question, whatever runs or is open at the time.
void form_QueryUnload(Machine& m);

}  // namespace vz
