// Placeholders until each routine is built.
#include <string>

#include "input/input.h"

namespace vz {

void form_KeyDown(Machine&, int, int) {}
void form_KeyUp(Machine&, int, int) {}
void form_KeyPress(Machine&, char32_t) {}
void Image1_Click(Machine&) {}

}  // namespace vz
