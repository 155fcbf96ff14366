// SPDX-License-Identifier: MIT
// The main window's keys onto the device's buttons, the two typed-letter codes and
// the value-entry keys.
#include <cmath>
#include <optional>
#include <string>

#include "core/machine.h"
#include "core/text.h"
#include "dialogs/menu.h"
#include "engine/engine.h"
#include "input/bindings.h"
#include "input/input.h"
#include "input/mouse.h"
#include "records/records.h"

namespace vz {

namespace {

// The device button a key presses, as a finger would.
std::optional<DeviceButton> button_of(KeyFunction f) {
  switch (f) {
    case KeyFunction::left:
      return DeviceButton::left;
    case KeyFunction::right:
      return DeviceButton::right;
    case KeyFunction::game_a:
      return DeviceButton::game_a;
    case KeyFunction::game_b:
      return DeviceButton::game_b;
    case KeyFunction::time:
      return DeviceButton::time;
    default:
      return std::nullopt;
  }
}

// The keyboard presses LEFT and RIGHT with the shift state 1, the others with 0.
int shift_of(DeviceButton b) {
  return b == DeviceButton::left || b == DeviceButton::right ? 1 : 0;
}

bool start_picture_shown(const Machine& m) {
  return m.display.chrome.box_visible;
}

// The answer's leading number; outside 1..999 it gives `fallback`.
double ask_value(Machine& m, const char* prompt, double fallback) {
  const double v = leading_number(m.host.input_box(prompt, kTitle, ""));
  return v < 1 || v > 999 ? fallback : v;
}

int whole(double v) {
  return static_cast<int>(std::nearbyint(v));
}

void value_entry(Machine& m, char32_t ch) {
  switch (ch) {
    case U'x':
      enter_score(m, whole(ask_value(m, "Input new Score value", 0)));
      return;
    case U'z':
      enter_lives(m, whole(ask_value(m, "Input new Lives value", 3)));
      return;
    case U'i':
      enter_pace(m, ask_value(m, "Input new Speed value (1-999)", 200));
      return;
    default:
      return;
  }
}

// Appends a typed character, upper-cased; a buffer that grows past `limit`
// characters starts again as "0".
void collect(std::string& buffer, char32_t ch, std::size_t limit) {
  buffer = to_upper(buffer + to_utf8(std::u32string(1, ch)));
  if (char_count(buffer) > limit) buffer.assign(1, '0');
}

}  // namespace

void form_KeyDown(Machine& m, int key_code, int) {
  InputState& in = m.input;
  const std::optional<KeyFunction> f = key_function(in, key_code);
  if (f == KeyFunction::menu) {
    in.ank_keys.clear();
    in.hotspot_keys.clear();
    open_popup_menu_by_key(m);
  }
  if (start_picture_shown(m) || !f) return;
  if (f == KeyFunction::save) save_state(m);
  if (f == KeyFunction::load) load_state(m);
  if (const std::optional<DeviceButton> b = button_of(*f)) device_mouse_down(m, *b, shift_of(*b));
}

void form_KeyUp(Machine& m, int key_code, int) {
  const std::optional<KeyFunction> f = key_function(m.input, key_code);
  if (start_picture_shown(m) || !f) return;
  if (const std::optional<DeviceButton> b = button_of(*f)) device_mouse_up(m, *b, shift_of(*b));
}

void form_KeyPress(Machine& m, char32_t ch) {
  InputState& in = m.input;
  if (start_picture_shown(m)) return;
  if (m.shell.cheat_keys == 1) value_entry(m, ch);
  // Esc, Enter, Tab and the like type nothing: they must not fill the buffers
  // that Esc has just emptied.
  if (ch < 0x20 || ch == 0x7f) return;
  collect(in.ank_keys, ch, 3);
  collect(in.hotspot_keys, ch, 8);
  if (in.hotspot_keys == "KIVA-ROX") m.host.show_dialog(Dialog::precursor);
}

void Image1_Click(Machine& m) {
  m.input.hotspot_keys = "KIVA-";
}

}  // namespace vz
