// Placeholders until each routine is built.
#include <string>

#include "engine/engine.h"

namespace vz {

// Each body is empty, so a call returns at once and leaves the Machine as it was. A program may
// hold only one definition of each function, so a placeholder and the real routine with the same
// signature cannot be linked together.
void bot_func_a_MouseDown(Machine&, int, int, double, double) {}
void bot_func_a_MouseUp(Machine&, int, int, double, double) {}
void bot_func_b_MouseDown(Machine&, int, int, double, double) {}
void bot_func_b_MouseUp(Machine&, int, int, double, double) {}
void bot_left_MouseDown(Machine&, int, int, double, double) {}
void bot_left_MouseUp(Machine&, int, int, double, double) {}
void bot_right_MouseDown(Machine&, int, int, double, double) {}
void bot_right_MouseUp(Machine&, int, int, double, double) {}
void game_loop(Machine&) {}
void addtipo(Machine&) {}
void ver_catch(Machine&) {}
void add_point(Machine&) {}
void fall_at_1(Machine&) {}
void fall_at_2(Machine&) {}
void fall_at_3(Machine&) {}
void do_miss(Machine&) {}
void clear_misses(Machine&) {}

}  // namespace vz
