// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vz {

// The help and manual viewer.
struct HelpViewer {
  bool info_bold = false;    // "Program Info." shown in bold: the info page is up
  bool manual_bold = false;  // "Game Manual..." in bold: the manual is up
  bool readme_visible = false, whatsnew_visible = false;
  bool prev_visible = false, next_visible = false;
  bool page_visible = false;  // the manual page picture
  std::string text;           // printed on the info page
  double font_points = 0;
  bool closed = false;
};

enum class TextColour { normal, red, yellow, light_blue, light_cyan };

// The about box.
struct AboutBox {
  std::string version_label;
  TextColour version_colour = TextColour::normal;
  std::string status_label;
  TextColour status_colour = TextColour::normal;
  int link = 1;  // which of the two addresses the link shows
  TextColour link_colour = TextColour::normal;
  double icon_left = 4;
  double panel_top = -4;
  bool credits_visible = false;
  bool logo_pressed = false;
  bool closed = false;
};

struct DialogsState {
  int help_page = 0;
  int help_painted = 0;
  int about_step = 0;
  int about_icon_dir = 0;
  HelpViewer help;
  AboutBox about;
};

}  // namespace vz
