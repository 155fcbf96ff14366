// Placeholders until each routine is built.
#include <string>

#include "records/records.h"

namespace vz {

void save_state(Machine&) {}
void load_state(Machine&) {}
bool choose_slot(Machine&, const std::string&) {
  return false;
}

}  // namespace vz
