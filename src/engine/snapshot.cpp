// SPDX-License-Identifier: MIT
// A running game as a saved-game slot keeps it, and put back from one: the slot
// keeps no jumpers, so the restored game starts with an empty path.
#include "core/machine.h"
#include "engine/engine.h"

namespace vz {

SlotFields engine_snapshot(const Machine& m) {
  const EngineState& e = m.engine;
  return SlotFields{e.game_mode, e.score,    e.lives,      e.step_ms,
                    e.accel_ms,  e.accel_on, e.spawn_hold, e.score_rolled};
}

// Taken by value: the miss replayed below runs events, and a slot chosen meanwhile
// changes the fields it came from.
void engine_restore(Machine& m, SlotFields f) {
  EngineState& e = m.engine;
  e.jumpers_out = 0;
  e.spawn_hold = f.spawn_hold;
  e.score_rolled = f.score_rolled;
  e.step_ms = f.step_ms;
  e.accel_ms = f.accel_ms;
  e.accel_on = f.accel_on;
  e.tipo_state.clear();
  e.game_mode = f.game_mode;
  Scene& s = m.scene;
  s.sgame[f.game_mode == 1 ? 1 : 2].show();
  e.lives = f.lives;
  if (e.lives < 3) s.miss.show();
  if (e.lives == 2 || e.lives == 1) s.angel[1].show();
  if (e.lives == 1) s.angel[2].show();
  if (e.lives == 0) {
    // A game stored with no life left ends at once, through the usual last miss.
    e.lives = 1;
    do_miss(m);
  }
  e.score = f.score - 1;
  add_point(m);
  put_stretcher(m, 1);
}

}  // namespace vz
