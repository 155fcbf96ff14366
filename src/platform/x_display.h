// SPDX-License-Identifier: MIT
#pragma once
// The display as the program finds it before Qt opens it, and what Qt cannot do
// on it by itself.

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keymap.h"

namespace vz {

struct DisplayCheck {
  // Why no display can be opened, as one line for the terminal; empty when one can.
  std::string problem;
  // Arguments for Qt: at 8 bits per pixel, the visual Qt can draw with.
  std::vector<std::string> qt_arguments;
  // That visual (GrayScale), or 0 when the display needs none.
  std::uint32_t gray_visual = 0;
};

// Looks at the displays Qt would try: the Wayland display the session names and
// the X display the command line or $DISPLAY names.
DisplayCheck check_display(int argc, char** argv);

// The keyboard map of the X server Qt uses; empty elsewhere. Read afresh at each
// call: a layout switched meanwhile counts.
CoreKeymap core_keymap();

// At 8 bits per pixel Qt draws only through a GrayScale visual, whose colours are
// left black: this gives every window a grey ramp as it shows, and the screen's
// default colour map the same ramp in the cells still free. Lives as long as the
// application (the cells taken go back to the server when the program ends).
class GrayColormap : public QObject {
 public:
  explicit GrayColormap(std::uint32_t visual);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::uint32_t colormap_ = 0;
};

}  // namespace vz
