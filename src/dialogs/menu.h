#pragma once
// The pop-up options menu.

namespace vz {

struct Machine;

// Opens the pop-up menu as a click on the device's menu button does.
void open_popup_menu(Machine& m);

}  // namespace vz
