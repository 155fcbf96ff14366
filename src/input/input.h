// SPDX-License-Identifier: MIT
#pragma once
// Keyboard, mouse and joystick onto the device's buttons.

namespace vz {

struct Machine;

// Key codes are those of the Windows virtual-key set; input/bindings.h says which
// key does what.
void form_KeyDown(Machine& m, int key_code, int shift);
void form_KeyUp(Machine& m, int key_code, int shift);
void form_KeyPress(Machine& m, char32_t ch);
void Image1_Click(Machine& m);

void get_controlsdef(Machine& m);
void t_joy_Timer(Machine& m);
// Stops polling for good: whatever the joystick holds down is released, since no
// later poll will see it let go.
void stop_joystick_poll(Machine& m);

}  // namespace vz
