#pragma once

#include <array>
#include <string>

namespace vz {

struct InputState {
  int key_left = 81;   // Q
  int key_right = 80;  // P
  int use_dir_keys = 0;
  int nt_mode = 0;
  int use_joystick = 0;
  std::array<int, 9> joy_map{};     // [0] saved flag, [1..6] function of each input
  std::array<int, 9> joy_inputs{};  // inputs active in the current poll
  int joy_left_now = 0, joy_right_now = 0;
  int joy_left_held = 0, joy_right_held = 0;
  std::string ank_keys;
  std::string hotspot_keys;
};

}  // namespace vz
