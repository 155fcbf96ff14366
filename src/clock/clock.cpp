// SPDX-License-Identifier: MIT
#include <cmath>
#include <string>

#include "clock/clock.h"
#include "clock/internal.h"
#include "core/machine.h"
#include "core/text.h"
#include "display/display.h"
#include "engine/engine.h"
#include "records/records.h"

namespace vz {

namespace {

constexpr double kDaySeconds = 86400;
constexpr double kReturnAfterS = 240;

void restart_demo(Machine& m) {
  ClockState& c = m.clock;
  c.demo_idx_cami = c.demo_idx_1 = c.demo_idx_2 = c.demo_idx_3 = 0;
}

// The jumpers of the ALARM set animation (and of any game) are forgotten, and the
// demonstration starts again from its opening.
void forget_jumpers(Machine& m) {
  restart_demo(m);
  forget_game(m);
}

void busy_wait(Machine& m, double ms) {
  m.wait_start_ms = m.host.monotonic_ms();
  m.host.wait_quiet(ms);
}

// Shows the high-score tables over the clock in turn, one every so many redraws.
void rotate_scores(Machine& m) {
  ClockState& c = m.clock;
  if (c.scores_ticks > 0) ++c.scores_ticks;
  if (c.scores_ticks > 8) {
    m.scene.scores.visible = false;
    c.scores_ticks = 0;
  }
  if (c.scores_ticks == 0) ++c.clock_ticks;
  if (c.clock_ticks > 15 && m.records.scores_drawing == 0) {
    c.scores_game = c.scores_game == 1 ? 2 : 1;
    fill_scoretable(m, c.scores_game);
    display_scorescreen(m);
    c.scores_ticks = 1;
    c.clock_ticks = 0;
  }
}

}  // namespace

bool is_alarm_minute(Machine& m) {
  const LocalTime t = m.host.local_time();
  return t.hour == m.clock.alarm_hour && t.minute == m.clock.alarm_minute;
}

double seconds_since(Machine& m, double stamp) {
  const double d = std::fmod(m.host.seconds_since_midnight() - stamp, kDaySeconds);
  return d < 0 ? d + kDaySeconds : d;
}

void press_time(Machine& m) {
  bot_func_t_MouseDown(m, 1, 0, 0, 0);
  bot_func_t_MouseUp(m, 1, 0, 0, 0);
}

void tim_fuego_Timer(Machine& m) {
  ClockState& c = m.clock;
  const EngineState& e = m.engine;
  if (c.time_mode == 1 && c.alarm_time_shown == 0) mostrar_hora(m);
  mueve_fuego(m);
  if (c.time_mode == 1 && c.alarm_set_mode == 0 && c.acl_state == 0) demo(m);
  if (c.game_over_at != kNoReturnPending && e.game_mode == 0 && c.time_mode == 0 &&
      seconds_since(m, c.game_over_at) > kReturnAfterS) {
    press_time(m);
  }
  // Once its minute is over the alarm may ring again, on the next day.
  if (!is_alarm_minute(m)) c.alarm_done = 0;
  if (m.records.recording_game == 0 && e.game_mode == 0 && c.alarm_set_mode == 0 &&
      c.alarm_on == 1 && c.acl_state == 0) {
    ver_alarm(m);
  }
}

void mostrar_hora(Machine& m) {
  // The mark comes from the hour itself: some locales' afternoon text has no "P".
  const LocalTime t = m.host.local_time();
  const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  show_time(m, zero_pad(h12, 2) + ":" + zero_pad(t.minute, 2), t.hour >= 12 ? "PM" : "AM");
  if (m.records.ext_hiscores != 0) rotate_scores(m);
}

void bot_func_t_MouseDown(Machine& m, int, int, double, double) {
  ClockState& c = m.clock;
  const EngineState& e = m.engine;
  Scene& s = m.scene;
  const PictureBanks& b = m.display.banks;
  s.bot_func_t.pic = b.i_botfunc[1];
  if (e.game_mode != 0 || m.records.recording_game != 0) return;
  if (e.game_a_down != 0 || e.game_b_down != 0) return;
  c.time_held = 1;
  c.alarm_ringing = 0;
  if (s.miss.visible || c.acl_state != 0 || c.alarm_set_mode == 1) {
    c.acl_state = 0;
    s.scores.visible = false;
    c.clock_ticks = 0;
    do_blanc(m);
    put_stretcher(m, 1);
  }
  if (c.alarm_set_mode == 1) {
    // An alarm set to the minute it is left in does not ring in that minute.
    if (is_alarm_minute(m)) c.alarm_done = 1;
    save_alarm(m);
    c.alarm_set_mode = 0;
    forget_jumpers(m);
  }
  c.alarm_time_shown = 1;
  s.bombero.pic = c.alarm_on == 1 ? b.i_bombe[0] : b.i_bombe[4];
  s.bombero.show();
  al_set(m, 0);
  c.time_mode = 1;
  m.host.enable_timer(TimerId::tim_fuego, true);
  c.time_button_down = 1;
}

void bot_func_t_MouseUp(Machine& m, int, int, double, double) {
  ClockState& c = m.clock;
  m.scene.bot_func_t.pic = m.display.banks.i_botfunc[0];
  if (m.engine.game_mode != 0 || c.time_button_down != 1) return;
  c.time_button_down = c.time_held = c.start_pending = c.alarm_time_shown = 0;
  ver_bombero(m);
  mostrar_hora(m);
}

void bot_fino_2_Click(Machine& m) {
  ClockState& c = m.clock;
  RecordsState& r = m.records;
  if (c.acl_state == 1 || game_start_under_way(m)) return;
  c.acl_state = 1;
  r.recording_game = 1;  // keeps the other buttons out until the display is up
  c.alarm_ringing = 0;
  stop_game(m);
  c.alarm_set_mode = 0;
  m.host.enable_timer(TimerId::tim_fuego, false);
  m.scene.scores.visible = false;
  if (r.ext_hiscores == 1 &&
      msgbox(m, "Do you want to reset extended high scores too?", MsgIcon::question,
             MsgButtons::yes_no, MsgResult::no) == MsgResult::yes) {
    reset_hiscores(m);
  }
  busy_wait(m, 100);
  do_blanc(m);
  m.host.repaint_now();
  busy_wait(m, 300);
  reset(m);
  clear_score(m);
  zero_hiscores(m);
  if (r.ext_hiscores == 1) raise_hiscores(m);
  r.recording_game = 0;
  m.host.do_events();
}

void leave_for_game(Machine& m) {
  ClockState& c = m.clock;
  restart_demo(m);
  c.game_over_at = kNoReturnPending;
  m.host.enable_timer(TimerId::tim_fuego, false);
  if (c.alarm_set_mode == 1) {
    // The alarm does not ring in the very minute it was set to.
    const LocalTime now = m.host.local_time();
    if (zero_pad(now.hour, 2) + ":" + zero_pad(now.minute, 2) ==
        zero_pad(c.alarm_hour, 2) + ":" + zero_pad(c.alarm_minute, 2)) {
      c.alarm_done = 1;
    }
    save_alarm(m);
    c.alarm_set_mode = 0;
  }
  c.alarm_ringing = 0;
  c.acl_state = 0;
  c.time_mode = 0;
}

void wait_for_time_release(Machine& m) {
  ClockState& c = m.clock;
  if (c.time_held != 1) return;
  // TIME's release clears both flags.
  c.start_pending = 1;
  while (c.time_held != 0) m.host.wait_for_event();
  // TIME pressed again meanwhile (its key repeats while held) set the clock going.
  c.time_mode = 0;
  m.host.enable_timer(TimerId::tim_fuego, false);
}

void note_game_over(Machine& m) {
  m.clock.game_over_at = m.host.seconds_since_midnight();
}

void reset(Machine& m) {
  ClockState& c = m.clock;
  Scene& s = m.scene;
  const PictureBanks& b = m.display.banks;
  c.alarm_done = 0;
  forget_jumpers(m);
  if (m.input.ank_keys == "ZUQ") {
    s.ank.show();
    m.input.ank_keys.clear();
  }

  s.bombero.pic = b.i_bombe[2];
  s.bombero.show();
  s.digit[0].pic = b.i_digi[10];
  show_time(m, "12:00", "AM");

  for (int k = 1; k <= 2; ++k) s.sgame[k].show();
  light_all_stretchers(m);
  for (int k = 1; k <= 3; ++k) s.angel[k].show();
  for (int k = 1; k <= 2; ++k) s.tip_bal[k].show();
  for (int k = 1; k <= 6; ++k) s.muerto[k].show();
  for (int k = 1; k <= 21; ++k) s.tipo[k].show();
  s.miss.show();
  s.s_fuego.pic = b.i_fuego[8];
  s.s_fuego.show();

  c.alarm_hour = c.alarm_minute = c.alarm_on = 0;
  save_alarm(m);
}

}  // namespace vz
