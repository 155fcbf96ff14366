// SPDX-License-Identifier: MIT
#pragma once
// Joystick polling stops while a dialog is up, so a held stick does not
// press buttons behind it; it restarts on every way out if the player still wants it.

#include "core/machine.h"

namespace vz {

class JoystickPause {
 public:
  explicit JoystickPause(Machine& m) : m_(m), was_running_(m.host.timer_enabled(TimerId::t_joy)) {
    if (was_running_) m_.host.enable_timer(TimerId::t_joy, false);
  }
  ~JoystickPause() {
    if (was_running_ && m_.input.use_joystick == 1) m_.host.enable_timer(TimerId::t_joy, true);
  }
  JoystickPause(const JoystickPause&) = delete;
  JoystickPause& operator=(const JoystickPause&) = delete;

 private:
  Machine& m_;
  bool was_running_;
};

}  // namespace vz
