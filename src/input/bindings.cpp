// SPDX-License-Identifier: MIT
#include "input/bindings.h"

#include "input/state.h"

namespace vz {

// Turns the key table into labels for the program's texts, and key codes into functions. Labels
// use a function's first binding, while lookups also consult the two steering keys kept in
// InputState.
std::string key_label(KeyFunction f) {
  const int key = binding_of(f).key;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  // function_key(0) is 111, so code 122 gives 11 and the label "F11".
  if (key >= function_key(1) && key <= function_key(24)) {
    // Appended: GCC 12 takes "F" + std::to_string(...) for an overlapping copy.
    return std::string("F").append(std::to_string(key - function_key(0)));
  }
  return "";
}

std::string key_mark(KeyFunction f) {
  return '[' + key_label(f) + ']';
}

std::optional<KeyFunction> key_function(const InputState& in, int key) {
  for (const KeyBinding& b : kKeyBindings) {
    if (b.key == key) return b.function;
  }
  // Q and P already matched in the table, so they steer even while the cursor keys are in use.
  if (key == in.key_left) return KeyFunction::left;
  if (key == in.key_right) return KeyFunction::right;
  return std::nullopt;
}

void steer_with_cursors(InputState& in, bool cursors) {
  const KeyBinding& left = binding_of(KeyFunction::left);
  const KeyBinding& right = binding_of(KeyFunction::right);
  in.key_left = cursors ? left.cursor_key : left.key;
  in.key_right = cursors ? right.cursor_key : right.key;
}

}  // namespace vz
