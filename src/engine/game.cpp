// SPDX-License-Identifier: MIT
// GAME A and GAME B: the press prepares the screen and shows the game's best
// score, the release resets the state and runs the game inside its handler.
#include "clock/clock.h"
#include "core/machine.h"
#include "core/text.h"
#include "display/display.h"
#include "engine/engine.h"

namespace vz {

namespace {

Sprite& button_of(Machine& m, int game) {
  return game == 1 ? m.scene.bot_func_a : m.scene.bot_func_b;
}

int& down_flag(Machine& m, int game) {
  return game == 1 ? m.engine.game_a_down : m.engine.game_b_down;
}

void game_press(Machine& m, int game) {
  EngineState& e = m.engine;
  button_of(m, game).pic = m.display.banks.i_botfunc[1];
  if (e.game_mode != 0 || m.records.recording_game != 0) return;
  if (game_start_under_way(m)) return;

  leave_for_game(m);
  do_blanc(m);
  ver_bombero(m);
  m.scene.sgame[game].show();
  m.scene.sgame[3 - game].hide();
  const int best = game == 1 ? m.records.hiscore_a : m.records.hiscore_b;
  show_score(m, zero_pad(best, 3));
  m.scene.scores.visible = false;
  put_stretcher(m, 1);
  down_flag(m, game) = 1;
}

void game_release(Machine& m, int game) {
  EngineState& e = m.engine;
  button_of(m, game).pic = m.display.banks.i_botfunc[0];
  if (e.game_mode != 0 || down_flag(m, game) != 1) return;
  down_flag(m, game) = 0;
  wait_for_time_release(m);
  e.tipo_state.clear();
  // Drawn from the fresh state: a handler of the game before (a miss that ACL ended)
  // may have lit some of them again since the press.
  blank_play_segments(m);
  show_score(m, "000");
  e.game_mode = game;
  e.lives = 3;
  e.score = 0;
  e.score_rolled = 0;
  e.step_ms = 200;
  e.accel_ms = 0;
  e.jumpers_out = 0;
  e.loop_warm = 0;
  e.miss_running = 0;
  game_loop(m);
}

}  // namespace

void clear_jumpers(Machine& m) {
  m.engine.tipo_state.clear();
  m.engine.jumpers_out = 0;
}

void forget_game(Machine& m) {
  clear_jumpers(m);
  m.engine.lives = 0;
  m.engine.game_mode = 0;
}

void stop_game(Machine& m) {
  m.engine.game_mode = 0;
}

void clear_score(Machine& m) {
  m.engine.score = 0;
}

bool game_start_under_way(const Machine& m) {
  return m.engine.game_a_down != 0 || m.engine.game_b_down != 0 || m.clock.start_pending == 1;
}

void bot_func_a_MouseDown(Machine& m, int, int, double, double) {
  game_press(m, 1);
}
void bot_func_a_MouseUp(Machine& m, int, int, double, double) {
  game_release(m, 1);
}
void bot_func_b_MouseDown(Machine& m, int, int, double, double) {
  game_press(m, 2);
}
void bot_func_b_MouseUp(Machine& m, int, int, double, double) {
  game_release(m, 2);
}

}  // namespace vz
