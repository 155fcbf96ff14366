// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vz {

struct ShellState {
  std::string app_path;  // program directory, ends with '/'
  std::string command_line;
  int cheat_screen = 0;  // 1: display checks report but never end the program
  int cheat_keys = 0;    // 1: the value-entry keys are live
  double window_height = 0;
  int device_started = 0;  // 1 once the start picture has been clicked
  int manual_only = 0;     // 1 when started to show the game manual alone
  int exit_asked = 0;      // 1 while the exit question is up
};

}  // namespace vz
