// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "core/settings.h"
#include "core/text.h"
#include "engine/engine.h"
#include "input/bindings.h"
#include "input/input.h"

namespace vz {

// Turns joystick readings into presses and releases of LEFT and RIGHT. get_controlsdef loads the
// saved settings into InputState and starts the poll timer when the joystick is on; t_joy_Timer
// then parses the status text, marks the active inputs, maps them to functions and calls the
// button handlers. The "now" flags describe the current poll and the "held" flags what the
// joystick has pressed, so release_dropped lets go only of buttons the joystick itself put down.
void get_controlsdef(Machine& m) {
  InputState& in = m.input;
  SettingsStore& store = m.host.settings();
  in.use_dir_keys = read_int(store, keys::use_dir_keys);
  if (in.use_dir_keys == 1) steer_with_cursors(in, true);
  in.nt_mode = read_int(store, keys::nt);
  in.use_joystick = in.nt_mode == 0 ? read_int(store, keys::use_joystick) : 0;
  if (in.use_joystick != 0 && in.use_joystick != 1) in.use_joystick = 0;
  if (in.use_joystick == 1) m.host.enable_timer(TimerId::t_joy, true);
  in.joy_map[0] = read_int(store, keys::joy_def);
  for (int i = 1; i <= 6; ++i) in.joy_map[i] = read_int(store, keys::joy_eq, i);
}

namespace {

// The number of up to `n` characters after the first `letter`; from the start of
// the text when the letter is missing.
int field(const std::string& status, char letter, std::size_t n) {
  const auto at = status.find(letter);
  const std::size_t from = at == std::string::npos ? 0 : at + 1;
  return static_cast<int>(
      leading_number(std::string_view(status).substr(std::min(from, status.size()), n)));
}

// A LEFT or RIGHT the joystick held and no longer asks for is released.
void release_dropped(Machine& m) {
  InputState& in = m.input;
  if (in.joy_left_held == 1 && in.joy_left_now == 0) {
    in.joy_left_held = 0;
    bot_left_MouseUp(m, 1, 1, 0, 0);
  }
  if (in.joy_right_held == 1 && in.joy_right_now == 0) {
    in.joy_right_held = 0;
    bot_right_MouseUp(m, 1, 1, 0, 0);
  }
}

}  // namespace

void t_joy_Timer(Machine& m) {
  InputState& in = m.input;
  in.joy_status = m.host.joystick_status();
  const int y = field(in.joy_status, 'Y', 1);
  const int x = field(in.joy_status, 'X', 1);
  int b = field(in.joy_status, 'B', 3);
  if (b > 2) b = 1;
  if (b < 0) b = 0;  // a negative number would index outside the inputs: no button
  in.joy_inputs.fill(0);
  in.joy_left_now = in.joy_right_now = 0;
  // With no button pressed b is 0; that slot is marked too, but the loop below starts at 1 and
  // skips it.
  in.joy_inputs[b] = 1;
  // Axis digits 2 to 4 are the neutral zone: X1 marks input 5, X5 marks input 6 and X3 neither.
  if (y < 2) in.joy_inputs[3] = 1;
  if (y > 4) in.joy_inputs[4] = 1;
  if (x < 2) in.joy_inputs[5] = 1;
  if (x > 4) in.joy_inputs[6] = 1;
  for (int i = 1; i <= 8; ++i) {
    if (in.joy_inputs[i] == 0) continue;
    if (in.joy_map[i] == 2) {
      in.joy_right_now = 1;
    } else if (in.joy_map[i] == 1) {
      in.joy_left_now = 1;
    }
  }
  if (in.joy_left_now == 1) {
    in.joy_left_held = 1;
    bot_left_MouseDown(m, 1, 1, 0, 0);
  }
  if (in.joy_right_now == 1) {
    in.joy_right_held = 1;
    bot_right_MouseDown(m, 1, 1, 0, 0);
  }
  release_dropped(m);
}

void stop_joystick_poll(Machine& m) {
  InputState& in = m.input;
  m.host.enable_timer(TimerId::t_joy, false);
  in.joy_inputs.fill(0);
  // With both "now" flags at 0, release_dropped sees every held button as dropped, so none stays
  // down once polling ends.
  in.joy_left_now = in.joy_right_now = 0;
  release_dropped(m);
}

}  // namespace vz
