// SPDX-License-Identifier: MIT
// Points and the pace they set, falls and misses, the miss-clearing bonus and the
// end of a game.
#include "clock/clock.h"
#include "core/machine.h"
#include "core/text.h"
#include "display/display.h"
#include "engine/engine.h"
#include "records/records.h"
#include "sound/sound.h"

namespace vz {

namespace {

// The pace a point sets: from the first point the game speeds up by a third of a
// millisecond per point, and 30 points into each hundred it settles on a plateau
// 10 ms faster than the one before.
void set_pace(EngineState& e) {
  if (e.score == 0) {
    e.step_ms = 200;
    e.accel_on = 0;
  } else if (e.score == 1) {
    e.step_ms = 200;
    e.accel_on = 1;
    e.accel_ms = 0.333;
  } else if (e.score % 100 == 30) {
    e.step_ms = 190 - 10 * (e.score / 100);
    e.accel_on = 0;
  }
}

void pause_quiet(Machine& m, double ms) {
  m.wait_start_ms = m.host.monotonic_ms();
  m.host.wait_quiet(ms);
}

void fall_at(Machine& m, int place) {
  m.scene.muerto[2 * place - 1].show();
  m.scene.muerto[2 * place].show();
  m.host.do_events();
  do_miss(m);
}

}  // namespace

void add_point(Machine& m) {
  EngineState& e = m.engine;
  if (++e.score > 999) {
    e.score = 0;
    e.score_rolled = 1;
  }
  show_score(m, zero_pad(e.score, 3));
  snd_point(m);
  set_pace(e);
  e.step_ms -= e.accel_on * e.accel_ms;
  // Each hundred brings a breather: slower again and no newcomers for a while.
  if ((e.score >= 100 && e.score % 100 == 0) || (e.score == 0 && e.score_rolled == 1)) {
    e.spawn_hold = 1;
    e.accel_on = 1;
    e.accel_ms = e.score > 130 ? 0.999 : 0.666;
    e.step_ms += 20;
    if (e.step_ms > 200) e.step_ms = 200;
  }
  if (e.lives < 3 && (e.score == 200 || e.score == 500)) clear_misses(m);
  if (e.score == 0) {
    e.accel_on = 0;
    e.accel_ms = 0;
    e.step_ms = 200;
    e.spawn_hold = 0;
  }
}

void fall_at_1(Machine& m) {
  fall_at(m, 1);
}
void fall_at_2(Machine& m) {
  fall_at(m, 2);
}
void fall_at_3(Machine& m) {
  fall_at(m, 3);
}

void do_miss(Machine& m) {
  EngineState& e = m.engine;
  Scene& s = m.scene;
  // ACL handled as the jumper fell has ended the game already: no life to take, and
  // nothing to draw over what came after it (perhaps a new game's press).
  if (e.game_mode == 0) return;
  --e.lives;
  --e.jumpers_out;
  if (e.lives < 1) {
    m.records.recording_game = e.game_mode;
    e.game_mode = 0;
    m.host.do_events();
    snd_gameover(m);
    s.angel[3].show();
    save_hiscore(m);
    note_game_over(m);
  } else {
    m.host.do_events();
    snd_miss(m);
  }
  e.miss_running = 1;
  s.miss.show();
  for (int k = 1; k <= 3; ++k) {
    if (e.lives <= 3 - k) s.angel[k].show();
  }
  m.host.wait_with_events(800);
  if (e.game_mode != 0) {
    for (int k = 1; k <= 6; ++k) s.muerto[k].hide();
  }
  m.host.wait_with_events(300);
  e.miss_running = 0;
  // After the last miss the clock side takes over again, unless ACL already did.
  if (e.game_mode == 0 && m.clock.acl_state == 0) {
    m.host.do_events();
    if (m.clock.alarm_on == 1) ver_alarm_ingame(m);
    m.host.enable_timer(TimerId::tim_fuego, true);
  }
}

void clear_misses(Machine& m) {
  Scene& s = m.scene;
  const int& lives = m.engine.lives;
  pause_quiet(m, 50);
  m.host.do_events();
  for (int blink = 0; blink < 9; ++blink) {
    pause_quiet(m, 100);
    snd_blink(m);
    s.miss.visible = !s.miss.visible;
    if (lives == 2) s.angel[1].visible = s.miss.visible;
    if (lives == 1) s.angel[1].visible = s.angel[2].visible = s.miss.visible;
    m.host.do_events();
    pause_quiet(m, 100);
  }
  m.engine.lives = 3;
  s.miss.hide();
  for (int k = 1; k <= 3; ++k) s.angel[k].hide();
}

void enter_score(Machine& m, int score) {
  // The point routine adds the point back and applies the pace of the new score.
  m.engine.score = score - 1;
  add_point(m);
}

void enter_lives(Machine& m, int lives) {
  m.engine.lives = lives;
}

void enter_pace(Machine& m, double step_ms) {
  m.engine.step_ms = step_ms;
}

}  // namespace vz
