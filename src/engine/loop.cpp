// SPDX-License-Identifier: MIT
// The paced game loop: three pauses and three phases per cycle. Every other
// handler of the program runs inside the pauses. Also the single step the ALARM set
// animation takes on each press.
#include "clock/clock.h"
#include "core/machine.h"
#include "display/display.h"
#include "engine/engine.h"
#include "sound/sound.h"

namespace vz {

namespace {

void clear(Machine& m, int k) {
  m.engine.tipo_state[k] = 0;
  m.scene.tipo[k].hide();
}

void put(Machine& m, int k, int v) {
  m.engine.tipo_state[k] = v;
  m.scene.tipo[k].show();
}

bool coin(Machine& m) {
  return static_cast<int>(m.host.random() * 2) == 1;
}

// Path positions first..last hold nobody.
bool path_empty(const TipoStates& t, int first, int last) {
  for (int k = first; k <= last; ++k) {
    if (t[k] != 0) return false;
  }
  return true;
}

// The window slots: -1 upper (tip_bal(1)), -2 lower (tip_bal(2)).
void leave_balcony(Machine& m, int slot, int to) {
  m.engine.tipo_state[slot] = 0;
  m.scene.tip_bal[-slot].hide();
  put(m, to, 1);
}

void advance(Machine& m, int k) {
  if (m.engine.tipo_state[k] <= 0) return;
  clear(m, k);
  put(m, k + 1, 1);
  step_tick(m);
}

// Advances positions from..to, highest first, so nobody moves twice.
void advance_down(Machine& m, int from, int to) {
  for (int k = from; k >= to; --k) advance(m, k);
}

// A jumper stepping onto catch point `c` scores at once when the stretcher is
// under it; otherwise he hangs there until the point is resolved.
void arrive(Machine& m, int c, int place) {
  if (m.engine.tipo_state[c - 1] != 1) return;
  clear(m, c - 1);
  if (cami_at(m, place)) {
    put(m, c, 2);
    add_point(m);
  } else {
    put(m, c, 1);
    step_tick(m);
  }
}

// Moves the jumper on from catch point `c`: a hanging one is caught late or
// falls. False when that ended the game.
bool resolve(Machine& m, int c, int place, void (*fall)(Machine&)) {
  TipoStates& ts = m.engine.tipo_state;
  if (ts[c] == 1) {
    clear(m, c);
    if (!cami_at(m, place)) {
      fall(m);
    } else {
      put(m, c + 1, 1);
      add_point(m);
    }
    if (m.engine.game_mode < 1) return false;
  }
  if (ts[c] == 2) {
    clear(m, c);
    put(m, c + 1, 1);
    step_tick(m);
  }
  return true;
}

void leave_balconies(Machine& m) {
  TipoStates& ts = m.engine.tipo_state;
  if (ts[-1] == 1) {
    if (path_empty(ts, 1, 2)) {
      leave_balcony(m, -1, 1);
      step_tick(m);
    } else {
      ts[-1] = 2;  // lowered to 1 below: another try next cycle
    }
  }
  if (ts[-2] == 1) {
    const bool heads = coin(m);
    if (path_empty(ts, 2, 4) && (ts[1] == 0 || (ts[1] == 1 && heads))) {
      leave_balcony(m, -2, 3);
      step_tick(m);
    } else {
      ts[-2] = 2;
    }
  }
  if (ts[-1] > 1) --ts[-1];
  if (ts[-2] > 1) --ts[-2];
}

bool phase_1(Machine& m) {
  EngineState& e = m.engine;
  if (e.tipo_state[21] == 1) {
    clear(m, 21);
    --e.jumpers_out;
    step_tick(m);
  }
  advance_down(m, 20, 19);
  arrive(m, 4, 1);
  advance_down(m, 2, 1);
  leave_balconies(m);
  return resolve(m, 18, 3, fall_at_3);
}

bool phase_2(Machine& m) {
  mueve_fuego(m);
  arrive(m, 18, 3);
  advance_down(m, 16, 13);
  if (!resolve(m, 12, 2, fall_at_2)) return false;
  if (m.clock.alarm_on == 1 && m.clock.alarm_set_mode == 0) ver_alarm_ingame(m);
  return true;
}

bool phase_3(Machine& m) {
  arrive(m, 12, 2);
  advance_down(m, 10, 5);
  return resolve(m, 4, 1, fall_at_1);
}

// The pace may change while the pause runs (a catch made in it scores): the pause
// lasts until the time elapsed reaches the pace as it stands then.
void pause(Machine& m) {
  const double t0 = m.host.monotonic_ms();
  constexpr double kMicrosecond = 0.001;  // rounding of the clock's readings is no time left
  for (double left = m.engine.step_ms; left > kMicrosecond;
       left = m.engine.step_ms - (m.host.monotonic_ms() - t0)) {
    m.host.wait_with_events(left);
  }
}

}  // namespace

void step_tick(Machine& m) {
  m.engine.jumper_moved = 1;
  snd_tick(m);
}

void al_set_move(Machine& m) {
  EngineState& e = m.engine;
  TipoStates& t = e.tipo_state;
  if (t[21] != 0) {
    clear(m, 21);
    --e.jumpers_out;  // into the ambulance
  }
  for (int i = 20; i >= 1; --i) {
    if (t[i] > 0) {
      clear(m, i);
      put(m, i + 1, 1);
    }
  }
  if (t[-1] == 1) {
    if (e.jumpers_out < 4 && path_empty(t, 1, 2)) {
      leave_balcony(m, -1, 1);
    } else {
      t[-1] = 2;
    }
  }
  if (t[-2] == 1) {
    const bool heads = coin(m);
    if ((path_empty(t, 1, 4) && e.jumpers_out < 4) ||
        (heads && t[1] != 0 && path_empty(t, 2, 4) && e.jumpers_out < 3)) {
      leave_balcony(m, -2, 3);
    } else {
      t[-2] = 2;
    }
  }
  if (t[-1] > 1) --t[-1];
  if (t[-2] > 1) --t[-2];
}

void game_loop(Machine& m) {
  EngineState& e = m.engine;
  m.records.restored_game = 0;
  for (;;) {
    if (e.game_mode < 1) return;
    // After three cycles without a single step the count starts again, so that
    // somebody new may come.
    if (e.jumper_moved == 1) {
      e.idle_cycles = 0;
      e.jumper_moved = 0;
    } else {
      ++e.idle_cycles;
    }
    if (e.idle_cycles > 2) e.jumpers_out = 0;
    if (e.loop_warm == 0) {
      m.host.do_events();
      m.host.wait_quiet(300);
    }
    e.loop_warm = 1;
    if (e.game_mode < 1) return;
    // Game B with nobody in play looks for a newcomer before the pause.
    const bool early = e.game_mode == 2 && e.jumpers_out < 1;
    if (early) addtipo(m);
    pause(m);
    // A game ended in the pause (ACL) asks for nobody: a game started right after
    // it would find the newcomer lit at a window without its state.
    if (e.game_mode < 1) return;
    if (!early) addtipo(m);
    if (!phase_1(m)) return;
    pause(m);
    if (e.game_mode < 1) return;
    if (!phase_2(m)) return;
    pause(m);
    if (e.game_mode < 1) return;
    if (!phase_3(m)) return;
  }
}

}  // namespace vz
