#pragma once
// Keyboard, mouse and joystick onto the device's buttons.

namespace vz {

struct Machine;

// Key codes are those of the Windows virtual-key set (27 Esc, 93 context menu,
// 81 Q, 80 P, 37/39 cursor left/right, 49..51 main-row digits, 122/123 F11/F12).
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
