// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

#include "input/bindings.h"

namespace vz {

// The keyboard and joystick settings dialog.
struct InputDialog {
  bool joystick_panel_visible = false;   // with a joystick reader
  bool notice_visible = false;           // without one
  bool check1 = false;                   // "Allow keyboard cursors control"
  bool enable_joystick = false;          // "Enable joystick" selected
  std::array<char, 7> input_captions{};  // [1..6]: '-', 'L' or 'R'
  int selected_input = 0;                // the input button waiting for a game function; 0 none
  int list_index = 0;                    // the selected game function
  bool closed = false;
};

struct InputState {
  // Steering keys besides the bindings' own: the same keys, or the cursor keys
  // (steer_with_cursors).
  int key_left = binding_of(KeyFunction::left).key;
  int key_right = binding_of(KeyFunction::right).key;
  int use_dir_keys = 0;
  int nt_mode = 0;
  int use_joystick = 0;
  std::array<int, 9> joy_map{};     // [0] saved flag, [1..6] function of each input
  std::array<int, 9> joy_inputs{};  // inputs active in the current poll
  int joy_left_now = 0, joy_right_now = 0;
  int joy_left_held = 0, joy_right_held = 0;
  std::string joy_status;  // the joystick's state: "X" axis digit, "Y" axis digit, "B" button
  InputDialog dialog;
  std::string ank_keys;
  std::string hotspot_keys;
};

}  // namespace vz
