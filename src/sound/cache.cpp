// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "core/machine.h"
#include "sound/sound.h"

namespace vz {

void cache_file(Machine& m, const std::string& file) {
  const std::string& dir = m.shell.app_path;
  const auto found = m.host.find_file(dir, file);
  if (!found) {
    msgbox(m, "Reading error " + dir + file, MsgIcon::exclamation);
    // Must not return: the read below dereferences found, which is empty on this path.
    m.host.quit(EXIT_FAILURE);
  }
  // Uses the path the lookup returned, not dir + file; only success is checked, the result is not
  // kept.
  if (!m.host.read_file(*found)) {
    msgbox(m, "I/O cache error", MsgIcon::exclamation);
    m.host.quit(EXIT_FAILURE);
  }
}

}  // namespace vz
