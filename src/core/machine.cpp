// SPDX-License-Identifier: MIT
#include "core/machine.h"

namespace vz {

// Packs the arguments into one MessageBox for the host and hands the host's answer back to the
// caller unchanged.
MsgResult msgbox(Machine& m, const std::string& text, MsgIcon icon, MsgButtons buttons,
                 MsgResult default_button, const std::string& caption) {
  return m.host.message_box(MessageBox{text, caption, icon, buttons, default_button});
}

}  // namespace vz
