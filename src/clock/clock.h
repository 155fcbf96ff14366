// SPDX-License-Identifier: MIT
#pragma once
// The clock side: the clock face and its tick, TIME, ACL, the alarm and the demo.

namespace vz {

struct Machine;

void tim_fuego_Timer(Machine& m);
void mostrar_hora(Machine& m);
void bot_func_t_MouseDown(Machine& m, int button, int shift, double x, double y);
void bot_func_t_MouseUp(Machine& m, int button, int shift, double x, double y);
void bot_fino_2_Click(Machine& m);  // ACL
void reset(Machine& m);

// A game press takes the device: the clock stops, the demo will start again from
// its opening, ALARM set mode ends with the alarm stored, a ring and ACL end.
void leave_for_game(Machine& m);
// A game released while TIME is held starts only once TIME is let go.
void wait_for_time_release(Machine& m);
// The last miss: 240 s from now the machine returns to the clock by itself.
void note_game_over(Machine& m);

void bot_fino_1_Click(Machine& m);  // ALARM set
// hm: 0 shows the alarm time, 1 steps the hour, 2 the minute.
void al_set(Machine& m, int hm);
// LEFT or RIGHT let go: the next press steps the alarm at once.
void al_set_release(Machine& m);
void tim_fin_inalset_Timer(Machine& m);
void save_alarm(Machine& m);
void ver_alarm(Machine& m);
void do_alarm(Machine& m);
void ver_alarm_ingame(Machine& m);

void input_demo(Machine& m);
void demo(Machine& m);

}  // namespace vz
