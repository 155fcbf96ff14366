// SPDX-License-Identifier: MIT
#pragma once
// Drawing the device face: digits and indicators, smoke, blanking, brightness.

#include <string>
#include <vector>

#include "display/scene.h"

namespace vz {

struct Machine;

// A time "hh:mm" (12-hour) with its AM/PM designator; only a "P" in it gives PM.
// Both are kept as the shown texts, which a brightness change draws again.
void show_time(Machine& m, const std::string& numero, const std::string& apm);
// A score of three digit characters on the right-hand positions, leading zeros blank;
// kept as the shown digits too.
void show_score(Machine& m, const std::string& text);
// Every LCD segment of the scene off.
void do_blanc(Machine& m);
// The segments that show a game's state off: path, windows, falls, miss markers.
void blank_play_segments(Machine& m);
// The alarm-on bell, shown or hidden by the current mode.
void ver_bombero(Machine& m);
// The next smoke frame: never the same frame twice in a row.
void mueve_fuego(Machine& m);
// Draws the bearers at cami_pos.
void mueve_cami(Machine& m);
// Whether the stretcher is at position k (1..3): its box shows the bearers.
bool cami_at(const Machine& m, int k);
// All three stretchers with their bearers, as ALARM set and the ACL display show them.
void light_all_stretchers(Machine& m);

// Brightness: the bar's sun button (the menu item does the same), and the switch itself.
void sol_Click(Machine& m);
void change_bright(Machine& m);
// Copies the pictures of level `level` onto every target (no redraw).
void apply_level_pictures(Machine& m, int level);
// Every picture of one level's banks: all that the device face can show at that level.
std::vector<Pic> bank_pictures(int level);

}  // namespace vz
