#pragma once
// Qt keys to the Windows virtual-key codes the program's key handling is written
// against; 0 for keys it has no code for.

#include <Qt>

namespace vz {

int windows_key_code(int qt_key, Qt::KeyboardModifiers modifiers);
// Shift, Ctrl and Alt as the bits 1, 2 and 4.
int shift_state(Qt::KeyboardModifiers modifiers);

}  // namespace vz
