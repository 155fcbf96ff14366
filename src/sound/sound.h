// SPDX-License-Identifier: MIT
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
// Reads `file` of the program directory in full, so that a damaged disk shows at
// start and not in the middle of a game; a failure ends the program with a message.
// Nothing is written: the program directory may be read-only and shared by users.
void cache_file(Machine& m, const std::string& file);
void mnu_snd_Click(Machine& m);

}  // namespace vz
