#include "platform/dialogs.h"

namespace vz {

void run_dialog(Machine&, ArtLibrary&, QtHost&, QWidget*, Dialog) {}

}  // namespace vz
