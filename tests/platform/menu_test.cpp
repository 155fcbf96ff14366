// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QMenu>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/menu.h"
#include "display/display.h"
#include "display/views.h"
#include "platform/popup_menu.h"
#include "shell/shell.h"
#include "tests/support/machine_fixture.h"

namespace vz {
namespace {

using test::MachineTest;
using PopupMenu = MachineTest;

// Copies into plain strings what the tests compare, because the QMenu itself dies at the end of
// build(). Separators and submenu headings appear in the outline only.
struct Built {
  // By item name: the action's text, then "-" when disabled, "[x]" / "[ ]" when
  // checkable.
  std::map<std::string, std::string> shown;
  // The menu's layout: item names, "---" for a separator, "Options >" for the
  // submenu's own line and "> " in front of what the submenu holds.
  std::vector<std::string> outline;
};

Built build(const Machine& m) {
  const std::vector<MenuLine> lines = menu_lines(m);
  QMenu menu;
  // Maps each item's action to its index in `lines`. An action carries only its display text, so
  // this is the way back to the item's name.
  const QHash<QAction*, int> items = build_popup_menu(menu, lines);
  Built b;
  // A lambda cannot name itself, so it is handed in as `self` to recurse into submenus. The
  // written return type lets that call compile before the body ends.
  auto walk = [&](const QMenu& from, const std::string& indent, auto& self) -> void {
    for (QAction* a : from.actions()) {
      if (a->isSeparator()) {
        b.outline.push_back(indent + "---");
      } else if (a->menu()) {
        b.outline.push_back(indent + a->text().toStdString() + " >");
        self(*a->menu(), indent + "> ", self);
      } else if (items.contains(a)) {
        const MenuLine& line = lines.at(items.value(a));
        std::string s = a->text().toStdString();
        // The disabled mark goes before the check mark, so a greyed, unticked item reads "Black
        // background - [ ]".
        if (!a->isEnabled()) s += " -";
        if (a->isCheckable()) s += a->isChecked() ? " [x]" : " [ ]";
        b.shown[line.name] = s;
        b.outline.push_back(indent + line.name);
      } else {
        ADD_FAILURE() << "an action that stands for no item: " << a->text().toStdString();
      }
    }
  };
  walk(menu, "", walk);
  return b;
}

TEST_F(PopupMenu, LaidOutAsTheMachineDescribesIt) {
  boot();
  const std::vector<std::string> expected = {
      "mnu_black", "mnu_gameview", "mnu_backside", "---",         "mnu_load",  "mnu_save",
      "Options >", "> mnu_brillo", "> mnu_snd",    "> mnu_score", "> mnu_joy", "---",
      "mnu_Help",  "mnu_abo",      "---",          "mnu_salir"};
  // Items added later may stand anywhere among these.
  const std::set<std::string> known(expected.begin(), expected.end());
  // Filtering keeps order and repeats, so a known item that is missing, moved or doubled still
  // fails. "---" is a known entry too, so an extra top-level separator also fails.
  std::vector<std::string> got;
  for (const std::string& l : build(m).outline) {
    if (known.contains(l)) got.push_back(l);
  }
  EXPECT_EQ(got, expected);
}

TEST_F(PopupMenu, ItemsShowTheirStateInEachView) {
  boot(false);
  // Texts that no step below may change. Qt shows what follows the tab as the shortcut column.
  const std::map<std::string, std::string> always = {
      {"mnu_backside", "View the other side"},
      {"mnu_load", "Load game...\tF12"},
      {"mnu_save", "Save game...\tF11"},
      {"mnu_snd", "Sound [x]"},
      {"mnu_score", "Extended high scores [x]"},
      {"mnu_joy", "Input..."},
      {"mnu_Help", "Help/Game Manual"},
      {"mnu_abo", "About..."},
      {"mnu_salir", "E&xit"},
  };
  // The steps add up on one machine: each row starts from the state the row before it left, so
  // rows cannot be reordered or dropped alone.
  const struct {
    const char* what;
    void (*step)(Machine&);
    const char *black, *show, *brightness;
  } cases[] = {
      {"under the start picture", [](Machine&) {}, "Black background - [ ]", "Show window - [x]",
       "High brightness level - [ ]"},
      {"started", box_Click, "Black background [ ]", "Show window [x]",
       "High brightness level [ ]"},
      {"shaped", change_view, "Black background - [ ]", "Show window [ ]",
       "High brightness level [ ]"},
      {"captioned again", change_view, "Black background [ ]", "Show window [x]",
       "High brightness level [ ]"},
      {"black", change_black, "Black background [x]", "Show window - [x]",
       "High brightness level [ ]"},
      {"brighter", sol_Click, "Black background [x]", "Show window - [x]",
       "High brightness level [x]"},
  };
  for (const auto& c : cases) {
    host.at(host.now(), [&] { c.step(m); });
    host.run_for(5);
    std::map<std::string, std::string> expected = always;
    expected["mnu_black"] = c.black;
    expected["mnu_gameview"] = c.show;
    expected["mnu_brillo"] = c.brightness;
    const std::map<std::string, std::string> shown = build(m).shown;
    for (const auto& [name, text] : expected) {
      // count() guards at(), which would throw for an absent item. The "(missing)" text fails just
      // that item and lets the others be checked.
      EXPECT_EQ(shown.count(name) ? shown.at(name) : "(missing)", text) << c.what << ": " << name;
    }
  }
}

}  // namespace
}  // namespace vz
