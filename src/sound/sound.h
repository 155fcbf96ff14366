#pragma once
// The six sound effects with the pauses they make, the start-up check of the data
// files, and the sound switch.

#include <string>

namespace vz {

struct Machine;

void snd_tick(Machine& m);
void snd_point(Machine& m);
void snd_miss(Machine& m);
void snd_gameover(Machine& m);
void snd_blink(Machine& m);
void snd_alarm(Machine& m);
// Copies `file` onto `target` in the program directory, or deletes it when the
// target is "BORRAR_CACHE"; a failure ends the program with a message.
void cache_file(Machine& m, const std::string& file, const std::string& target);
void mnu_snd_Click(Machine& m);

}  // namespace vz
