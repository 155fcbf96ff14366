// SPDX-License-Identifier: MIT
#pragma once
// The main window's keys: each function with the keys that do it, in one table
// that the keyboard handler and every text naming a key read. Key codes are those
// of the Windows virtual-key set: a letter's or a main-row digit's code is its
// character ('Q' is 81, '1' is 49).

#include <optional>
#include <string>

namespace vz {

struct InputState;

enum class KeyFunction { left, right, game_a, game_b, time, save, load, menu };

struct KeyBinding {
  KeyFunction function;
  int key;
  // LEFT and RIGHT: the cursor key that steers as well once the input settings
  // allow the cursors.
  int cursor_key = 0;
};

inline constexpr int kKeyEsc = 27, kKeyContextMenu = 93, kKeyCursorLeft = 37, kKeyCursorRight = 39;
// F1 to F24.
constexpr int function_key(int n) {
  return 111 + n;
}

inline constexpr KeyBinding kKeyBindings[] = {
    {KeyFunction::left, 'Q', kKeyCursorLeft},
    {KeyFunction::right, 'P', kKeyCursorRight},
    {KeyFunction::game_a, '1'},  // the keypad's digits have codes of their own and do nothing
    {KeyFunction::game_b, '2'},
    {KeyFunction::time, '3'},
    {KeyFunction::save, function_key(11)},
    {KeyFunction::load, function_key(12)},
    {KeyFunction::menu, kKeyEsc},
    {KeyFunction::menu, kKeyContextMenu},
};

// The function's first binding.
constexpr const KeyBinding& binding_of(KeyFunction f) {
  for (const KeyBinding& b : kKeyBindings) {
    if (b.function == f) return b;
  }
  return kKeyBindings[0];
}

// The function's first key as the keyboard names it: "Q", "1", "F11"; empty for a
// key without a printed name.
std::string key_label(KeyFunction f);
// The same in brackets, as the program's texts write a key: "[Q]".
std::string key_mark(KeyFunction f);

// What a key does on the main window: its binding's function, or LEFT or RIGHT
// for the steering keys in use.
std::optional<KeyFunction> key_function(const InputState& in, int key);

// LEFT and RIGHT steer with the cursor keys, or with their default keys alone.
void steer_with_cursors(InputState& in, bool cursors);

}  // namespace vz
