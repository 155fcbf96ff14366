// SPDX-License-Identifier: MIT
#include "input/input_dialog.h"

#include <string>

#include "core/machine.h"
#include "core/settings.h"
#include "input/bindings.h"
#include "input/input.h"

namespace vz {

namespace {

// Keeps the input dialog and the settings in InputState in step. Ticking the box or assigning a
// function changes the settings at once, while the joystick choice waits in the dialog until OK,
// which applies the steering keys, switches the polling and saves everything. Entries 1 to 6 of
// joy_map hold each input's function, and entry 0 marks a mapping confirmed with OK.
char caption_for(int function) {
  return function == 1 ? 'L' : function == 2 ? 'R' : '-';
}

}  // namespace

void input_dialog_load(Machine& m) {
  InputState& in = m.input;
  InputDialog& d = in.dialog;
  d = InputDialog{};
  const bool reader = m.host.joystick_reader();
  d.joystick_panel_visible = reader;
  d.notice_visible = !reader;
  d.check1 = in.use_dir_keys == 1;
  for (int i = 1; i <= 6; ++i) d.input_captions[i] = caption_for(in.joy_map[i]);
  d.enable_joystick = in.use_joystick == 1;
  // Comes last because the defaults replace the captions just filled in from the map.
  if (in.joy_map[0] == 0) input_defaults(m);
}

void input_check1_click(Machine& m, bool ticked) {
  m.input.dialog.check1 = ticked;
  m.input.use_dir_keys = ticked ? 1 : 0;
}

void input_option_click(Machine& m, bool enable_joystick) {
  m.input.dialog.enable_joystick = enable_joystick;
}

void input_button_click(Machine& m, int input) {
  m.input.dialog.selected_input = input;
}

void input_list_click(Machine& m, int function) {
  InputDialog& d = m.input.dialog;
  d.list_index = function;
  // An input must be picked first; without one the click only moves the list's highlight.
  if (d.selected_input < 1 || d.selected_input > 6) return;
  m.input.joy_map[d.selected_input] = function;
  d.input_captions[d.selected_input] = caption_for(function);
  // Dropping the selection makes each assignment need its own button click, so a second list click
  // cannot overwrite the input just set.
  d.selected_input = 0;
}

void input_clear_click(Machine& m) {
  for (int i = 1; i <= 6; ++i) {
    m.input.joy_map[i] = 0;
    m.input.dialog.input_captions[i] = caption_for(0);
  }
}

void input_defaults(Machine& m) {
  std::array<int, 9>& map = m.input.joy_map;
  InputDialog& d = m.input.dialog;
  for (int i = 1; i <= 6; ++i) d.input_captions[i] = caption_for(0);
  // Starts at 0 to clear the confirmed mark too: until OK sets it again, reopening the dialog
  // brings back the defaults.
  for (int i = 0; i <= 6; ++i) map[i] = 0;
  // Held like the real machine: the buttons under the right thumb, the stick under the left.
  map[1] = map[2] = 2;
  map[4] = map[5] = 1;
  for (int i : {1, 2, 4, 5}) d.input_captions[i] = caption_for(map[i]);
  d.list_index = 0;
}

void input_tips_click(Machine& m) {
  msgbox(m,
         "The real machine is handled with both hands, so, for a more realistic experience use "
         "the " +
             key_mark(KeyFunction::left) + key_mark(KeyFunction::right) +
             " key configuration.\r\nAs well, if you have a joypad, use the default "
             "configuration (to handle the game like the real one)\n\r\rFor more information about "
             "joystick setup, see the Readme.txt file",
         MsgIcon::information);
}

void input_ok_click(Machine& m) {
  InputState& in = m.input;
  // With the box ticked the cursor codes 37 and 39 become the steering keys, otherwise Q and P.
  steer_with_cursors(in, in.use_dir_keys == 1);
  in.use_joystick = in.dialog.enable_joystick ? 1 : 0;
  if (in.use_joystick == 1) {
    m.host.enable_timer(TimerId::t_joy, true);
  } else {
    stop_joystick_poll(m);
  }
  in.joy_map[0] = 1;
  SettingsStore& store = m.host.settings();
  save_key(store, keys::use_dir_keys, in.use_dir_keys);
  save_key(store, keys::use_joystick, in.use_joystick);
  save_key(store, keys::joy_def, in.joy_map[0]);
  for (int i = 1; i <= 6; ++i) save_key(store, keys::joy_eq, in.joy_map[i], i);
  in.dialog.closed = true;
}

}  // namespace vz
