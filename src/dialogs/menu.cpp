// SPDX-License-Identifier: MIT
#include "dialogs/menu.h"

#include <iterator>
#include <optional>

#include "core/joystick_pause.h"
#include "core/machine.h"
#include "display/display.h"
#include "display/views.h"
#include "input/bindings.h"
#include "records/records.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace vz {

namespace {

// One line of the menu. A switch reads its check mark from its owner's state, and
// its action changes that state.
struct MenuRow {
  // line_of turns a separator into a default MenuLine without reading its other fields, and
  // menu_line skips it.
  const char* name = nullptr;  // nullptr: a separator
  const char* caption = "";
  std::optional<KeyFunction> shortcut = std::nullopt;  // the key shown beside the caption
  int depth = 0;                                       // 1: in the Options submenu
  // A plain function pointer, so the lambdas in the table can capture nothing and must read all
  // state from the machine they are given.
  bool (*checked)(const Machine&) = nullptr;           // nullptr: not a switch
  bool (*enabled)(const Machine&) = nullptr;           // nullptr: always
  // May stay null, as in the separators and the Options heading; open_popup_menu_at then does
  // nothing.
  void (*action)(Machine&) = nullptr;
};

// Keeps the background, window and brightness rows disabled until device_started is 1.
bool started(const Machine& m) {
  return m.shell.device_started == 1;
}

// Makes one function per dialog, because a row's action receives just the machine and has no room
// for a dialog argument.
template <Dialog D>
void open_dialog(Machine& m) {
  show_dialog_paused(m, D);
}

// The order here is the order on screen, and the host's answer is an index into it, so rows can be
// moved or added without renumbering. The first two switches guard each other: a black background
// can be changed only while the window is shown, and the window can be hidden only while the
// background is not black.
constexpr MenuRow kRows[] = {
    {.name = "mnu_black",
     .caption = "Black background",
     .checked = [](const Machine& m) { return m.display.chrome.black_background; },
     .enabled = [](const Machine& m) { return started(m) && !m.display.chrome.shaped; },
     .action = change_black},
    {.name = "mnu_gameview",
     .caption = "Show window",
     .checked = [](const Machine& m) { return !m.display.chrome.shaped; },
     .enabled = [](const Machine& m) { return started(m) && !m.display.chrome.black_background; },
     .action = change_view},
    {.name = "mnu_backside", .caption = "View the other side", .action = mnu_backside_Click},
    {},
    {.name = "mnu_load",
     .caption = "Load game...",
     .shortcut = KeyFunction::load,
     .action = load_state},
    {.name = "mnu_save",
     .caption = "Save game...",
     .shortcut = KeyFunction::save,
     .action = save_state},
    {.name = "mnu_options", .caption = "Options"},
    {.name = "mnu_brillo",
     .caption = "High brightness level",
     .depth = 1,
     .checked = [](const Machine& m) { return m.display.brightness == 1; },
     .enabled = started,
     .action = sol_Click},
    {.name = "mnu_snd",
     .caption = "Sound",
     .depth = 1,
     .checked = [](const Machine& m) { return m.sound.sound_on == 1; },
     .action = mnu_snd_Click},
    {.name = "mnu_score",
     .caption = "Extended high scores",
     .depth = 1,
     .checked = [](const Machine& m) { return m.records.ext_hiscores == 1; },
     .action = mnu_score_Click},
    {.name = "mnu_joy", .caption = "Input...", .depth = 1, .action = open_dialog<Dialog::input>},
    {},
    {.name = "mnu_Help", .caption = "Help/Game Manual", .action = open_dialog<Dialog::help>},
    {.name = "mnu_abo", .caption = "About...", .action = open_dialog<Dialog::about>},
    {},
    {.name = "mnu_salir", .caption = "E&xit", .action = salir},
};

MenuLine line_of(const Machine& m, const MenuRow& r) {
  if (r.name == nullptr) return MenuLine{};
  // The values are matched by position, so they must follow the order of MenuLine's fields.
  // Enabled, checked and is-a-switch are three bools in a row, and swapping them would still
  // compile.
  return MenuLine{r.name,
                  r.caption,
                  r.shortcut ? key_label(*r.shortcut) : "",
                  r.enabled == nullptr || r.enabled(m),
                  r.checked != nullptr && r.checked(m),
                  r.checked != nullptr,
                  r.depth};
}

}  // namespace

// Gives one line per row, separators included, so a line's index is also its row's index.
// open_popup_menu_at relies on this; leaving out a row here would run the wrong action.
std::vector<MenuLine> menu_lines(const Machine& m) {
  std::vector<MenuLine> lines;
  for (const MenuRow& r : kRows) lines.push_back(line_of(m, r));
  return lines;
}

// Looks a row up by its fixed name, not its caption, and gives nullopt for an unknown name.
std::optional<MenuLine> menu_line(const Machine& m, std::string_view name) {
  for (const MenuRow& r : kRows) {
    // The null test comes first because a string_view cannot be built from a null pointer.
    if (r.name != nullptr && r.name == name) return line_of(m, r);
  }
  return std::nullopt;
}

void open_popup_menu(Machine& m) {
  const Rect& marco = m.display.chrome.marco;
  // marco's position is added to the button's own, and the menu opens 20 further right and down
  // from that corner.
  open_popup_menu_at(m, marco.x + Scene::kBotMenu.x + 20, marco.y + Scene::kBotMenu.y + 20);
}

void open_popup_menu_at(Machine& m, int x, int y) {
  // Stays set while the chosen action runs, so a dialog opened from the menu is covered as well.
  m.display.menu_open = 1;
  const int chosen = m.host.popup_menu(menu_lines(m), x, y);
  // An index outside the table, such as a negative one, chooses nothing. Both bounds are tested
  // before kRows is indexed.
  if (chosen >= 0 && chosen < static_cast<int>(std::size(kRows)) && kRows[chosen].action) {
    kRows[chosen].action(m);
  }
  m.display.menu_open = 0;
}

void open_popup_menu_by_key(Machine& m) {
  // A visible box is dealt with before the menu opens, as popup_menu does not return until there
  // is an answer.
  if (m.display.chrome.box_visible) box_Click(m);
  open_popup_menu(m);
}

void show_dialog_paused(Machine& m, Dialog d) {
  // Needs a name: an unnamed object would be destroyed at the end of this line and polling would
  // be back on before the dialog opened. Its destructor runs after show_dialog returns and reads
  // use_joystick then, so a change made in the input dialog counts. Polling that was off
  // beforehand is not started here.
  const JoystickPause pause(m);
  m.host.show_dialog(d);
}

}  // namespace vz
