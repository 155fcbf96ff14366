// SPDX-License-Identifier: MIT
#pragma once
// High-score tables with names and the score screen; saved-game slots.

#include <string>

namespace vz {

struct Machine;

void load_hiscores(Machine& m);
void check_stamps(Machine& m);
void calc_stamps(Machine& m);
void save_hiscore(Machine& m);
void insert_hiscore(Machine& m);
void ask_name(Machine& m);
void fill_scoretable(Machine& m, int game);
void display_scorescreen(Machine& m);
void mnu_score_Click(Machine& m);
void Label7_Click(Machine& m);
// A table whose rank-1 score beats the standard high score still shows as the best.
void raise_hiscores(Machine& m);
void zero_hiscores(Machine& m);
void reset_hiscores(Machine& m);

void save_state(Machine& m);
void load_state(Machine& m);
// The slot chooser; false when no slot was chosen (cancelled) or the store failed.
// The answer, the chosen record and its decoded fields are left in m.records.
bool choose_slot(Machine& m, const std::string& title);

}  // namespace vz
