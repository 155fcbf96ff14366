// SPDX-License-Identifier: MIT
#include <cctype>

#include "core/machine.h"
#include "core/text.h"
#include "display/display.h"

namespace vz {

namespace {

// A position past the end or without a digit counts as 0, so short or odd text can't index outside
// the digit bank. The cast is needed because isdigit is undefined for negative char values.
int digit_value(const std::string& text, std::size_t i) {
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0' : 0;
}

}  // namespace

void show_time(Machine& m, const std::string& numero, const std::string& apm) {
  m.display.disp_digits = numero;
  m.display.disp_ampm = apm;
  Scene& s = m.scene;
  const PictureBanks& b = m.display.banks;
  s.ampm.show();
  s.points.show();
  s.digit[0].hide();
  for (int k = 1; k <= 3; ++k) s.digit[k].show();
  s.ampm.pic = to_upper(apm).find('P') != std::string::npos ? b.i_ampm[1] : b.i_ampm[0];
  // digit[0] can only be the narrow 1: "12:34" shows it, "09:05" leaves it hidden. Position 2 is
  // the colon, so the minutes are read from 3 and 4.
  if (digit_value(numero, 0) == 1) s.digit[0].show();
  s.digit[1].pic = b.i_digi[digit_value(numero, 1)];
  s.digit[2].pic = b.i_digi[digit_value(numero, 3)];
  s.digit[3].pic = b.i_digi[digit_value(numero, 4)];
}

void show_score(Machine& m, const std::string& text) {
  m.display.disp_digits = text;
  Scene& s = m.scene;
  const PictureBanks& b = m.display.banks;
  s.ampm.hide();
  s.points.hide();
  s.digit[0].hide();
  for (int k = 1; k <= 3; ++k) s.digit[k].show();
  const double v = leading_number(text);
  // Blanks are chosen by value but digits by position, so the text must be padded to three
  // characters: "040" gives blank, 4, 0, whereas a bare "7" would show 0, as it has no position 2.
  s.digit[1].pic = v >= 100 ? b.i_digi[digit_value(text, 0)] : b.i_digi[11];
  s.digit[2].pic = v >= 10 ? b.i_digi[digit_value(text, 1)] : b.i_digi[11];
  s.digit[3].pic = b.i_digi[digit_value(text, 2)];
}

void do_blanc(Machine& m) {
  Scene& s = m.scene;
  const PictureBanks& b = m.display.banks;
  for (Sprite* sp : {&s.ank, &s.ampm, &s.digit[0], &s.digit[1], &s.digit[2], &s.digit[3], &s.points,
                     &s.bombero, &s.sgame[1], &s.sgame[2]}) {
    sp->hide();
  }
  for (int k = 1; k <= 3; ++k) s.cami[k].pic = b.i_cami[k][0];
  blank_play_segments(m);
  s.s_fuego.pic = b.i_fuego[0];
}

void blank_play_segments(Machine& m) {
  Scene& s = m.scene;
  for (int k = 1; k <= 3; ++k) s.angel[k].hide();
  for (int k = 1; k <= 2; ++k) s.tip_bal[k].hide();
  for (int k = 1; k <= 6; ++k) s.muerto[k].hide();
  for (int k = 1; k <= 21; ++k) s.tipo[k].hide();
  s.miss.hide();
}

void ver_bombero(Machine& m) {
  Sprite& f = m.scene.bombero;
  if (m.clock.alarm_on != 1) {
    f.hide();
    return;
  }
  f.pic = m.display.banks.i_bombe[3];
  // Even with the alarm on, a game or a recording hides the bell, and so does having both
  // time_mode and alarm_set_mode at 0.
  f.visible = m.engine.game_mode == 0 && m.records.recording_game == 0;
  if (m.clock.time_mode == 0 && m.clock.alarm_set_mode == 0) f.hide();
}

void mueve_fuego(Machine& m) {
  int r = static_cast<int>(m.host.random() * 20);
  // A draw above 8 or a repeat steps to the frame after the last one: after 3, a draw of 14 gives
  // 4; after 8, a draw of 8 gives 9, which wraps to 0.
  if (r > 8 || r == m.display.flame_prev) {
    r = m.display.flame_prev + 1;
    if (r > 8) r = 0;
  }
  m.display.flame_frame = r;
  m.display.flame_prev = r;
  m.scene.s_fuego.pic = m.display.banks.i_fuego[r];
}

void mueve_cami(Machine& m) {
  const PictureBanks& b = m.display.banks;
  for (int k = 1; k <= 3; ++k) m.scene.cami[k].pic = b.i_cami[k][0];
  const int p = m.engine.cami_pos;
  if (p >= 1 && p <= 3) m.scene.cami[p].pic = b.i_cami[p][1];
}

// The comparison includes the level, so the sprite must hold a picture from the current banks;
// after apply_level_pictures changes the level, this is false until the stretchers are drawn
// again.
bool cami_at(const Machine& m, int k) {
  return m.scene.cami[k].pic == m.display.banks.i_cami[k][1];
}

void light_all_stretchers(Machine& m) {
  for (int k = 1; k <= 3; ++k) m.scene.cami[k].pic = m.display.banks.i_cami[k][1];
}

}  // namespace vz
