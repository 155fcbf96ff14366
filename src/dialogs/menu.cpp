#include "dialogs/menu.h"

#include "core/joystick_pause.h"
#include "core/machine.h"
#include "display/display.h"
#include "display/views.h"
#include "records/records.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace vz {

std::vector<MenuLine> menu_lines(const Machine& m) {
  const Chrome& c = m.display.chrome;
  auto item = [](MenuItem i, const char* caption, const MenuItemState& s, int depth = 0,
                 const char* shortcut = "") {
    return MenuLine{i, caption, shortcut, s.enabled, s.checked, true, depth};
  };
  auto plain = [](MenuItem i, const char* caption, int depth = 0, const char* shortcut = "") {
    return MenuLine{i, caption, shortcut, true, false, false, depth};
  };
  const MenuLine separator{};
  return {
      item(MenuItem::black, "Black background", c.mnu_black),
      item(MenuItem::gameview, "Show window", c.mnu_gameview),
      plain(MenuItem::backside, "View the other side"),
      separator,
      plain(MenuItem::load, "Load game...", 0, "F12"),
      plain(MenuItem::save, "Save game...", 0, "F11"),
      plain(MenuItem::options, "Options"),
      item(MenuItem::brillo, "High brightness level", c.mnu_brillo, 1),
      item(MenuItem::snd, "Sound", c.mnu_snd, 1),
      item(MenuItem::score, "Extended high scores", c.mnu_score, 1),
      plain(MenuItem::joy, "Input...", 1),
      separator,
      plain(MenuItem::help, "Help/Game Manual"),
      plain(MenuItem::about, "About..."),
      separator,
      plain(MenuItem::salir, "E&xit"),
  };
}

void open_popup_menu(Machine& m) {
  const Rect& marco = m.display.chrome.marco;
  open_popup_menu_at(m, marco.x + Scene::kBotMenu.x + 20, marco.y + Scene::kBotMenu.y + 20);
}

void open_popup_menu_at(Machine& m, int x, int y) {
  m.display.menu_open = 1;
  const MenuItem chosen = m.host.popup_menu(menu_lines(m), x, y);
  run_menu_item(m, chosen);
  m.display.menu_open = 0;
}

void run_menu_item(Machine& m, MenuItem item) {
  switch (item) {
    case MenuItem::none:
    case MenuItem::options:
      return;
    case MenuItem::black:
      return change_black(m);
    case MenuItem::gameview:
      return change_view(m);
    case MenuItem::backside:
      return mnu_backside_Click(m);
    case MenuItem::load:
      return load_state(m);
    case MenuItem::save:
      return save_state(m);
    case MenuItem::brillo:
      return mnu_brillo_Click(m);
    case MenuItem::snd:
      return mnu_snd_Click(m);
    case MenuItem::score:
      return mnu_score_Click(m);
    case MenuItem::joy:
      return show_dialog_paused(m, Dialog::input);
    case MenuItem::help:
      return show_dialog_paused(m, Dialog::help);
    case MenuItem::about:
      return show_dialog_paused(m, Dialog::about);
    case MenuItem::salir:
      return salir(m);
  }
}

void show_dialog_paused(Machine& m, Dialog d) {
  const JoystickPause pause(m);
  m.host.show_dialog(d);
}

}  // namespace vz
