// Placeholders until each routine is built.
#include <string>

#include "sound/sound.h"

namespace vz {

void snd_tick(Machine&) {}
void snd_point(Machine&) {}
void snd_miss(Machine&) {}
void snd_gameover(Machine&) {}
void snd_blink(Machine&) {}
void snd_alarm(Machine&) {}
void mnu_snd_Click(Machine&) {}

}  // namespace vz
