// SPDX-License-Identifier: MIT
#pragma once
// Start-up, the start click and exit.

#include <string>

namespace vz {

struct Machine;

// The load handler of the main window: returns with the device ready or ends the program.
void form_load(Machine& m);
// The settings read at start-up, in their order; the brightness read is applied.
void load_settings(Machine& m);
void check_screen(Machine& m);
void check_files(Machine& m);
void box_Click(Machine& m);  // the start click
void ver_firstrun(Machine& m);
void salir(Machine& m);

// The credit texts. Each passes an integrity check first: an altered credit ends
// the program with a message.
enum class Credit { maker, place, legal, tagline, author, thanks, contact, address_1, address_2 };
const std::string& credit(Machine& m, Credit which);
// The text without the check, for windows built before the program runs.
const std::string& credit_text(Credit which);

}  // namespace vz
