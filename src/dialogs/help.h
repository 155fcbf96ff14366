// SPDX-License-Identifier: MIT
#pragma once
// The help viewer: a page of program information and the game's printed manual.

#include <string>

namespace vz {

struct Machine;

inline constexpr int kManualPages = 8;

void help_load(Machine& m);
void help_first_paint(Machine& m);
void help_info_click(Machine& m);      // "Program Info."
void help_manual_click(Machine& m);    // "Game Manual..."
void help_next_click(Machine& m);      // ">"
void help_prev_click(Machine& m);      // "<"
void help_readme_click(Machine& m);    // "Readme.txt"
void help_whatsnew_click(Machine& m);  // "What is New?"
void help_close_click(Machine& m);     // "Close"

// The info page's text.
std::string help_info_text(Machine& m);

}  // namespace vz
