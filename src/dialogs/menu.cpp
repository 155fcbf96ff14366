#include "dialogs/menu.h"

#include <iterator>

#include "core/joystick_pause.h"
#include "core/machine.h"
#include "display/display.h"
#include "display/views.h"
#include "records/records.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace vz {

namespace {

// One line of the menu. A switch reads its check mark from its owner's state, and
// its action changes that state.
struct MenuRow {
  const char* name = nullptr;  // nullptr: a separator
  const char* caption = "";
  const char* shortcut = "";
  int depth = 0;                              // 1: in the Options submenu
  bool (*checked)(const Machine&) = nullptr;  // nullptr: not a switch
  bool (*enabled)(const Machine&) = nullptr;  // nullptr: always
  void (*action)(Machine&) = nullptr;
};

bool started(const Machine& m) {
  return m.shell.device_started == 1;
}

template <Dialog D>
void open_dialog(Machine& m) {
  show_dialog_paused(m, D);
}

constexpr MenuRow kRows[] = {
    {"mnu_black", "Black background", "", 0,
     [](const Machine& m) { return m.display.chrome.black_background; },
     [](const Machine& m) { return started(m) && !m.display.chrome.shaped; }, change_black},
    {"mnu_gameview", "Show window", "", 0,
     [](const Machine& m) { return !m.display.chrome.shaped; },
     [](const Machine& m) { return started(m) && !m.display.chrome.black_background; },
     change_view},
    {"mnu_backside", "View the other side", "", 0, nullptr, nullptr, mnu_backside_Click},
    {},
    {"mnu_load", "Load game...", "F12", 0, nullptr, nullptr, load_state},
    {"mnu_save", "Save game...", "F11", 0, nullptr, nullptr, save_state},
    {"mnu_options", "Options"},
    {"mnu_brillo", "High brightness level", "", 1,
     [](const Machine& m) { return m.display.brightness == 1; }, started, sol_Click},
    {"mnu_snd", "Sound", "", 1, [](const Machine& m) { return m.sound.sound_on == 1; }, nullptr,
     mnu_snd_Click},
    {"mnu_score", "Extended high scores", "", 1,
     [](const Machine& m) { return m.records.ext_hiscores == 1; }, nullptr, mnu_score_Click},
    {"mnu_joy", "Input...", "", 1, nullptr, nullptr, open_dialog<Dialog::input>},
    {},
    {"mnu_Help", "Help/Game Manual", "", 0, nullptr, nullptr, open_dialog<Dialog::help>},
    {"mnu_abo", "About...", "", 0, nullptr, nullptr, open_dialog<Dialog::about>},
    {},
    {"mnu_salir", "E&xit", "", 0, nullptr, nullptr, salir},
};

MenuLine line_of(const Machine& m, const MenuRow& r) {
  if (r.name == nullptr) return MenuLine{};
  return MenuLine{r.name,
                  r.caption,
                  r.shortcut,
                  r.enabled == nullptr || r.enabled(m),
                  r.checked != nullptr && r.checked(m),
                  r.checked != nullptr,
                  r.depth};
}

}  // namespace

std::vector<MenuLine> menu_lines(const Machine& m) {
  std::vector<MenuLine> lines;
  for (const MenuRow& r : kRows) lines.push_back(line_of(m, r));
  return lines;
}

std::optional<MenuLine> menu_line(const Machine& m, std::string_view name) {
  for (const MenuRow& r : kRows) {
    if (r.name != nullptr && r.name == name) return line_of(m, r);
  }
  return std::nullopt;
}

void open_popup_menu(Machine& m) {
  const Rect& marco = m.display.chrome.marco;
  open_popup_menu_at(m, marco.x + Scene::kBotMenu.x + 20, marco.y + Scene::kBotMenu.y + 20);
}

void open_popup_menu_at(Machine& m, int x, int y) {
  m.display.menu_open = 1;
  const int chosen = m.host.popup_menu(menu_lines(m), x, y);
  if (chosen >= 0 && chosen < static_cast<int>(std::size(kRows)) && kRows[chosen].action) {
    kRows[chosen].action(m);
  }
  m.display.menu_open = 0;
}

void show_dialog_paused(Machine& m, Dialog d) {
  const JoystickPause pause(m);
  m.host.show_dialog(d);
}

}  // namespace vz
