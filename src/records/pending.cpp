// Placeholders until each routine is built.
#include <string>

#include "records/records.h"

namespace vz {

void load_hiscores(Machine&) {}
void check_stamps(Machine&) {}
void calc_stamps(Machine&) {}
void save_hiscore(Machine&) {}
void insert_hiscore(Machine&) {}
void ask_name(Machine&) {}
void fill_scoretable(Machine&, int) {}
void display_scorescreen(Machine&) {}
void mnu_score_Click(Machine&) {}
void Label7_Click(Machine&) {}
void zero_hiscores(Machine&) {}
void reset_hiscores(Machine&) {}
void save_state(Machine&) {}
void load_state(Machine&) {}
bool choose_slot(Machine&, const std::string&) {
  return false;
}

}  // namespace vz
