// SPDX-License-Identifier: MIT
#pragma once
// The input settings dialog: cursor-key steering and the joystick map.

namespace vz {

struct Machine;

// Inputs: 1 button 1, 2 button 2, 3 up, 4 down, 5 left, 6 right.
// Functions: 0 none, 1 LEFT, 2 RIGHT.
inline constexpr const char* kGameFunctions[3] = {"None [-]", "Left (L)", "Right (R)"};

void input_dialog_load(Machine& m);
void input_check1_click(Machine& m, bool ticked);
void input_option_click(Machine& m, bool enable_joystick);
void input_button_click(Machine& m, int input);   // selects an input button
void input_list_click(Machine& m, int function);  // assigns it a game function
void input_clear_click(Machine& m);
void input_defaults(Machine& m);
void input_tips_click(Machine& m);
void input_ok_click(Machine& m);

}  // namespace vz
