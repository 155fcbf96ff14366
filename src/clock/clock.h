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

void bot_fino_1_Click(Machine& m);  // ALARM set
// hm: 0 shows the alarm time, 1 steps the hour, 2 the minute.
void al_set(Machine& m, int hm);
void al_set_addtipo(Machine& m);
void al_set_move(Machine& m);
void tim_fin_inalset_Timer(Machine& m);
void save_alarm(Machine& m);
void ver_alarm(Machine& m);
void do_alarm(Machine& m);
void ver_alarm_ingame(Machine& m);

void input_demo(Machine& m);
void demo(Machine& m);

}  // namespace vz
