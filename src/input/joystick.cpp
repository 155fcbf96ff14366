#include <string>

#include "core/machine.h"
#include "core/text.h"
#include "engine/engine.h"
#include "input/input.h"
#include "shell/settings.h"

namespace vz {

void get_controlsdef(Machine& m) {
  InputState& in = m.input;
  SettingsStore& store = m.host.settings();
  in.use_dir_keys = read_int(store, keys::use_dir_keys);
  if (in.use_dir_keys == 1) {
    in.key_left = 37;
    in.key_right = 39;
  }
  in.nt_mode = read_int(store, keys::nt);
  in.use_joystick = in.nt_mode == 0 ? read_int(store, keys::use_joystick) : 0;
  if (in.use_joystick != 0 && in.use_joystick != 1) in.use_joystick = 0;
  if (in.use_joystick == 1) m.host.enable_timer(TimerId::t_joy, true);
  in.joy_map[0] = read_int(store, keys::joy_def);
  for (int i = 1; i <= 6; ++i) in.joy_map[i] = read_int(store, keys::joy_eq, i);
}

void t_joy_Timer(Machine&) {}

}  // namespace vz
