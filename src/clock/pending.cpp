// Placeholders until each routine is built.
#include <string>

#include "clock/clock.h"

namespace vz {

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
