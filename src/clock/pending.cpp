// Placeholders until each routine is built.
#include <string>

#include "clock/clock.h"

namespace vz {

void input_demo(Machine&) {}
void demo(Machine&) {}

}  // namespace vz
