// SPDX-License-Identifier: MIT
#pragma once
// The whole simulated machine: every piece of the program's state, grouped by
// subsystem, and the host through which it reaches the outside world. A fresh
// Machine is a fresh program.

#include <string>

#include "clock/state.h"
#include "core/host.h"
#include "dialogs/state.h"
#include "display/scene.h"
#include "display/state.h"
#include "engine/state.h"
#include "input/state.h"
#include "records/state.h"
#include "shell/state.h"
#include "sound/state.h"

namespace vz {

inline constexpr const char* kTitle = "Velmora-Zolt Simulator";

struct Machine {
  explicit Machine(Host& h) : host(h) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  Scene scene;
  ShellState shell;
  DisplayState display;
  EngineState engine;
  ClockState clock;
  RecordsState records;
  InputState input;
  SoundState sound;
  DialogsState dialogs;
  double wait_start_ms = 0;  // stamp shared by the short busy waits
};

// A modal message box captioned with the program's title unless told otherwise.
MsgResult msgbox(Machine& m, const std::string& text, MsgIcon icon,
                 MsgButtons buttons = MsgButtons::ok, MsgResult default_button = MsgResult::ok,
                 const std::string& caption = kTitle);

}  // namespace vz
