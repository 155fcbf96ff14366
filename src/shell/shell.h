#pragma once
// Start-up, the start click and exit.

#include <string>

namespace vz {

struct Machine;

// The load handler of the main window: returns with the device ready or ends the program.
void form_load(Machine& m);
void check_screen(Machine& m);
void check_files(Machine& m);
void box_Click(Machine& m);  // the start click
void ver_firstrun(Machine& m);
void salir(Machine& m);

// The maker's name and the place-and-years line for the bar; each passes the
// integrity check first.
const std::string& credit_maker();
const std::string& credit_place();

}  // namespace vz
