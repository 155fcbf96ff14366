// The main window's keys onto the device's buttons, the two typed-letter codes and
// the value-entry keys.
#include <cmath>
#include <string>

#include "clock/clock.h"
#include "core/machine.h"
#include "core/text.h"
#include "dialogs/menu.h"
#include "engine/engine.h"
#include "input/input.h"
#include "records/records.h"
#include "shell/shell.h"

namespace vz {

namespace {

constexpr int kEsc = 27, kContextMenu = 93, kQ = 81, kP = 80;
constexpr int kDigit1 = 49, kDigit2 = 50, kDigit3 = 51, kF11 = 122, kF12 = 123;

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
  if (key_code == kEsc || key_code == kContextMenu) {
    if (start_picture_shown(m)) box_Click(m);
    in.ank_keys.clear();
    in.hotspot_keys.clear();
    open_popup_menu(m);
  }
  if (start_picture_shown(m)) return;
  if (key_code == in.key_left || key_code == kQ) bot_left_MouseDown(m, 1, 1, 0, 0);
  if (key_code == in.key_right || key_code == kP) bot_right_MouseDown(m, 1, 1, 0, 0);
  if (key_code == kDigit1) bot_func_a_MouseDown(m, 1, 0, 0, 0);
  if (key_code == kDigit2) bot_func_b_MouseDown(m, 1, 0, 0, 0);
  if (key_code == kDigit3) bot_func_t_MouseDown(m, 1, 0, 0, 0);
  if (key_code == kF11) save_state(m);
  if (key_code == kF12) load_state(m);
}

void form_KeyUp(Machine& m, int key_code, int) {
  const InputState& in = m.input;
  if (start_picture_shown(m)) return;
  if (key_code == in.key_left || key_code == kQ) bot_left_MouseUp(m, 1, 1, 0, 0);
  if (key_code == in.key_right || key_code == kP) bot_right_MouseUp(m, 1, 1, 0, 0);
  if (key_code == kDigit1) bot_func_a_MouseUp(m, 1, 0, 0, 0);
  if (key_code == kDigit2) bot_func_b_MouseUp(m, 1, 0, 0, 0);
  if (key_code == kDigit3) bot_func_t_MouseUp(m, 1, 0, 0, 0);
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
