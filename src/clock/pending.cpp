// Placeholders until each routine is built.
#include <string>

#include "clock/clock.h"

namespace vz {

void tim_fuego_Timer(Machine&) {}
void mostrar_hora(Machine&) {}
void bot_func_t_MouseDown(Machine&, int, int, double, double) {}
void bot_func_t_MouseUp(Machine&, int, int, double, double) {}
void bot_fino_2_Click(Machine&) {}
void reset(Machine&) {}
void bot_fino_1_Click(Machine&) {}
void al_set(Machine&, int) {}
void al_set_addtipo(Machine&) {}
void al_set_move(Machine&) {}
void tim_fin_inalset_Timer(Machine&) {}
void save_alarm(Machine&) {}
void ver_alarm(Machine&) {}
void do_alarm(Machine&) {}
void ver_alarm_ingame(Machine&) {}
void input_demo(Machine&) {}
void demo(Machine&) {}

}  // namespace vz
