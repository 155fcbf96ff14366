#include "dialogs/menu.h"

namespace vz {

void open_popup_menu(Machine&) {}

}  // namespace vz
