// SPDX-License-Identifier: MIT
// The stretcher: LEFT and RIGHT, and the catch check that follows every move
// during a game.
#include "clock/clock.h"
#include "core/machine.h"
#include "display/display.h"
#include "engine/engine.h"

namespace vz {

namespace {

struct Side {
  Sprite& button;
  int& own_down;
  int& other_down;
  int& al_held;
  int al_step;  // al_set's argument: 1 the hour, 2 the minute
  int dir;      // -1 left, +1 right
};

Side left_side(Machine& m) {
  EngineState& e = m.engine;
  return {m.scene.bot_left, e.left_down, e.right_down, e.al_left_held, 1, -1};
}

Side right_side(Machine& m) {
  EngineState& e = m.engine;
  return {m.scene.bot_right, e.right_down, e.left_down, e.al_right_held, 2, +1};
}

// One place in `dir`; at the end of the row nothing changes. True when it moved.
bool step_stretcher(Machine& m, int dir) {
  int& pos = m.engine.cami_pos;
  pos += dir;
  if (pos < 1 || pos > 3) {
    pos = pos < 1 ? 1 : 3;
    return false;
  }
  mueve_cami(m);
  return true;
}

// During a game a move may catch somebody; otherwise (or while a miss is shown)
// it runs the clock tick instead.
void after_move(Machine& m) {
  if (m.engine.game_mode != 0 && m.engine.miss_running == 0) {
    ver_catch(m);
  } else {
    tim_fuego_Timer(m);
  }
}

void press(Machine& m, const Side& s, int shift) {
  EngineState& e = m.engine;
  const ClockState& c = m.clock;
  s.button.pic = m.display.banks.i_botrojo[0];
  if (c.alarm_set_mode == 1) {
    s.al_held = 1;
    e.al_repeat = 0;
    al_set(m, s.al_step);
    // A held mouse button repeats the step; the keyboard's own repeat does that
    // for keys.
    while (s.al_held == 1 && shift == 0) {
      m.wait_start_ms = m.host.monotonic_ms();
      m.host.wait_with_events(50);
      // Whatever ended ALARM set mode meanwhile (TIME, a game, ACL) ends the hold.
      if (c.alarm_set_mode != 1) break;
      e.al_repeat += 0.1;
      if (e.al_repeat > 0.6) al_set(m, s.al_step);
    }
    return;  // a press made in ALARM set mode is a step and nothing else
  }
  if (s.other_down == 1) return;
  if (m.sound.sound_busy == 1 || c.acl_state == 1 || c.time_mode == 1 || s.own_down == 1) {
    return;
  }
  step_stretcher(m, s.dir);
  s.own_down = 1;
  after_move(m);
}

// Letting one button go while the other is held moves one more place towards
// the held one.
void release(Machine& m, const Side& s) {
  s.button.pic = m.display.banks.i_botrojo[1];
  s.al_held = 0;
  if (s.other_down == 1 && step_stretcher(m, -s.dir)) after_move(m);
  s.own_down = 0;
  al_set_release(m);
}

}  // namespace

void bot_left_MouseDown(Machine& m, int, int shift, double, double) {
  press(m, left_side(m), shift);
}
void bot_left_MouseUp(Machine& m, int, int, double, double) {
  release(m, left_side(m));
}
void bot_right_MouseDown(Machine& m, int, int shift, double, double) {
  press(m, right_side(m), shift);
}
void bot_right_MouseUp(Machine& m, int, int, double, double) {
  release(m, right_side(m));
}

void put_stretcher(Machine& m, int k) {
  m.engine.cami_pos = k;
  mueve_cami(m);
}

void ver_catch(Machine& m) {
  EngineState& e = m.engine;
  for (int place = 1; place <= 3; ++place) {
    const int c = place == 1 ? 4 : place == 2 ? 12 : 18;
    if (e.tipo_state[c] != 1) continue;
    if (cami_at(m, place)) {
      e.tipo_state[c] = 2;
      m.scene.tipo[c].show();
      add_point(m);
    }
    if (e.game_mode < 1) return;
  }
}

}  // namespace vz
