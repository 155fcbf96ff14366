// SPDX-License-Identifier: MIT
#pragma once
// Qt keys to the Windows virtual-key codes the program's key handling is written
// against; 0 for keys it has no code for.

#include <Qt>
#include <cstdint>
#include <vector>

class QKeyEvent;

namespace vz {

// The main-row digits go by the key's place on the keyboard, whatever the layout
// and the Shift state: `x11_keycode` is the X keycode (evdev's code + 8), or 0 where
// the platform gives none, and then the typed digit decides. Letters go by the
// layout's letter, as printed on the key.
int windows_key_code(int qt_key, Qt::KeyboardModifiers modifiers, unsigned x11_keycode = 0);
// The X server's core keyboard map: `per_key` keysyms for each keycode from
// `first`. Its columns 0 and 1 are the first group's two levels, 2 and 3 the
// second group's (the first again when the layout has one group).
struct CoreKeymap {
  unsigned first = 8;
  int per_key = 0;
  std::vector<std::uint32_t> syms;
  std::uint32_t sym(unsigned keycode, int column) const;
};

// The Latin letter ('A'..'Z') a key stands for on a layout without Latin letters
// (Russian, Greek...), whose Q and P keys type no Latin letter: the key's letter in
// the keymap's Latin group, or where it has none, the letter at the key's place on
// a US keyboard. 0 on a layout with Latin letters, where the key is not a letter,
// and for a key that has no letter. `keysym` is what the key typed.
char latin_letter(const CoreKeymap& map, unsigned x11_keycode, std::uint32_t keysym);

// The program's key code for a key event (windows_key_code, with the Latin letter of
// a key on a layout without Latin letters: on X from the keymap, on Wayland by the
// key's place).
int key_code_of(const QKeyEvent& e);

// Shift, Ctrl and Alt as the bits 1, 2 and 4.
int shift_state(Qt::KeyboardModifiers modifiers);

}  // namespace vz
