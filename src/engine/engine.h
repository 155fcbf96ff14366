// SPDX-License-Identifier: MIT
#pragma once
// The game: state reset and start, the paced loop, new jumpers, the stretcher,
// scoring, misses and game over.

namespace vz {

struct Machine;
struct SlotFields;

// Device button handlers take (button, shift, x, y); the keyboard and joystick
// pass button 1, x = y = 0 and shift 1 for LEFT and RIGHT, 0 for the others.
void bot_func_a_MouseDown(Machine& m, int button, int shift, double x, double y);
void bot_func_a_MouseUp(Machine& m, int button, int shift, double x, double y);
void bot_func_b_MouseDown(Machine& m, int button, int shift, double x, double y);
void bot_func_b_MouseUp(Machine& m, int button, int shift, double x, double y);
void bot_left_MouseDown(Machine& m, int button, int shift, double x, double y);
void bot_left_MouseUp(Machine& m, int button, int shift, double x, double y);
void bot_right_MouseDown(Machine& m, int button, int shift, double x, double y);
void bot_right_MouseUp(Machine& m, int button, int shift, double x, double y);

// A game button is held down, or its release waits for TIME to be let go. Meanwhile
// ALARM set and ACL do nothing (as TIME does while a game button is held), so the
// game starts from the state its press prepared.
bool game_start_under_way(const Machine& m);

void game_loop(Machine& m);
void addtipo(Machine& m);
// A jumper moved: the loop's idle count starts again, and the tick sounds.
void step_tick(Machine& m);

// The stretcher put at place k (1..3) and drawn there.
void put_stretcher(Machine& m, int k);
void ver_catch(Machine& m);

// Nobody in play: the path and the windows are empty.
void clear_jumpers(Machine& m);
// No game, nobody in play and no lives: what ACL and the end of ALARM set mode leave.
void forget_game(Machine& m);
// ACL ends a running game at once (the loop and a miss under way stop at their next
// check) and, once its display is up, sets the score to 0.
void stop_game(Machine& m);
void clear_score(Machine& m);

// The ALARM set animation: each step of the alarm time brings newcomers and moves
// everybody one place on, over three lit stretchers that catch them all.
void al_set_addtipo(Machine& m);
void al_set_move(Machine& m);

// A running game as a saved-game slot keeps it, and a game put back from one.
SlotFields engine_snapshot(const Machine& m);
void engine_restore(Machine& m, SlotFields f);

void add_point(Machine& m);
void fall_at_1(Machine& m);
void fall_at_2(Machine& m);
void fall_at_3(Machine& m);
void do_miss(Machine& m);
void clear_misses(Machine& m);

// The value-entry keys: a score (with the pace it sets), lives, or a pace.
void enter_score(Machine& m, int score);
void enter_lives(Machine& m, int lives);
void enter_pace(Machine& m, double step_ms);

}  // namespace vz
