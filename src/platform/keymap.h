#pragma once
// Qt keys to the Windows virtual-key codes the program's key handling is written
// against; 0 for keys it has no code for.

#include <Qt>

namespace vz {

// The main-row digits go by the key's place on the keyboard, whatever the layout
// and the Shift state: `x11_keycode` is the X keycode (evdev's code + 8), or 0 where
// the platform gives none, and then the typed digit decides. Letters go by the
// layout's letter, as printed on the key.
int windows_key_code(int qt_key, Qt::KeyboardModifiers modifiers, unsigned x11_keycode = 0);
// Shift, Ctrl and Alt as the bits 1, 2 and 4.
int shift_state(Qt::KeyboardModifiers modifiers);

}  // namespace vz
