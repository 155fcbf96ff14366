// SPDX-License-Identifier: MIT
#include "dialogs/help.h"

#include <algorithm>

#include "core/machine.h"
#include "input/bindings.h"
#include "shell/shell.h"

namespace vz {

namespace {

// Switches the help viewer between the information page and the manual by setting flags and text
// in m.dialogs.help. The two bold flags also record which page is current: a page's handler
// returns at once if its own flag is set. help_load resets the viewer and picks the start page,
// and the first paint makes the same choice again. The manual's page number counts from 0 and is
// kept within kManualPages.
void show_page(Machine& m) {
  m.dialogs.help.page_visible = true;
}

// The info page over the main window; the manual when the viewer stands alone.
void choose_start_page(Machine& m) {
  if (m.display.chrome.window_visible) {
    help_info_click(m);
  } else {
    help_manual_click(m);
  }
}

void open_text(Machine& m, const char* name) {
  // The program's own directory, whatever the development switch says.
  const std::string dir = m.host.program_dir();
  // If the file is not found, the click does nothing.
  if (const auto found = m.host.find_file(dir, name)) m.host.open_document(*found);
}

}  // namespace

// Builds the text anew on each call and takes the key names from key_mark, so they are not spelled
// out in the sentences.
std::string help_info_text(Machine& m) {
  return "\n" + credit(m, Credit::legal) +
         "\nKVO Simulators is not affiliated with Lumatik, the maker of the original handheld."
         "\nVelmora and Zolt are trademarks of Lumatik.\n\r"
         "Quick Instructions: \n"
         "To start the game use the " +
         key_mark(KeyFunction::game_a) + " and  " + key_mark(KeyFunction::game_b) +
         " keys, (Game A/Game B)\n"
         "To move the stretcher's guys use the " +
         key_mark(KeyFunction::left) + " and  " + key_mark(KeyFunction::right) +
         " keys, (Left/Right)\n"
         "(For all functions, you can use the mouse as your fingers on the real machine)\n\r"
         "Press the 'Game Manual...' button below to see the original 'Printed manual'\n"
         "which is included in the real Velmora package.\n\r"
         "Please, for more information, see the Readme.txt file";
}

void help_load(Machine& m) {
  m.dialogs.help = HelpViewer{};
  // Kept outside HelpViewer, so it needs its own reset; otherwise help_first_paint could return
  // without choosing a page.
  m.dialogs.help_painted = 0;
  choose_start_page(m);
}

void help_first_paint(Machine& m) {
  if (m.dialogs.help_painted != 0) return;
  // Set before the choice, which may wait, so a further call during that wait returns at once. If
  // the main window's visibility has not changed since help_load, the page handler finds its flag
  // set and leaves the page alone.
  m.dialogs.help_painted = 1;
  choose_start_page(m);
}

void help_info_click(Machine& m) {
  HelpViewer& h = m.dialogs.help;
  if (h.info_bold) return;
  h.readme_visible = h.whatsnew_visible = true;
  h.prev_visible = h.next_visible = false;
  h.manual_bold = false;
  h.info_bold = true;
  // Hides the manual page before the wait, so it is already off when the new text arrives.
  h.page_visible = false;
  m.wait_start_ms = m.host.monotonic_ms();
  m.host.wait_quiet(50);
  // The old text goes before the size changes, so it is never held at the new size.
  h.text.clear();
  h.font_points = 10;
  h.text = help_info_text(m);
}

void help_manual_click(Machine& m) {
  HelpViewer& h = m.dialogs.help;
  if (h.manual_bold) return;
  h.readme_visible = h.whatsnew_visible = false;
  h.prev_visible = h.next_visible = true;
  h.info_bold = false;
  h.manual_bold = true;
  h.text.clear();
  m.wait_start_ms = m.host.monotonic_ms();
  m.host.wait_quiet(50);
  // help_prev_click computes -1 from this and clamps it to 0, so the manual opens on its first
  // page whatever page was last shown.
  m.dialogs.help_page = 0;
  help_prev_click(m);
  show_page(m);
}

void help_next_click(Machine& m) {
  // The last index is 7: from there 8 is clamped back to 7, so a further click stays on the last
  // page.
  m.dialogs.help_page = std::min(m.dialogs.help_page + 1, kManualPages - 1);
  show_page(m);
}

void help_prev_click(Machine& m) {
  // Stops at page 0 and does not wrap round to the last page.
  m.dialogs.help_page = std::max(m.dialogs.help_page - 1, 0);
  show_page(m);
}

void help_readme_click(Machine& m) {
  open_text(m, "readme.txt");
}

void help_whatsnew_click(Machine& m) {
  open_text(m, "whatsnew.txt");
}

void help_close_click(Machine& m) {
  // Lets help_first_paint choose a page again the next time the viewer is used.
  m.dialogs.help_painted = 0;
  m.dialogs.help.closed = true;
}

}  // namespace vz
