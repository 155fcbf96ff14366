#include <gtest/gtest.h>

#include <QMenu>
#include <string>
#include <vector>

#include "core/machine.h"
#include "dialogs/menu.h"
#include "display/views.h"
#include "platform/popup_menu.h"
#include "shell/shell.h"
#include "tests/support/virtual_host.h"

namespace vz {
namespace {

// One line per action: its text, then "-" when disabled, "[x]" / "[ ]" when
// checkable, "> ..." with a submenu's lines; separators as "---".
std::vector<std::string> lines_of(const QMenu& menu, const std::string& indent = "") {
  std::vector<std::string> out;
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator()) {
      out.push_back(indent + "---");
      continue;
    }
    std::string line = indent + a->text().toStdString();
    if (!a->isEnabled()) line += " -";
    if (a->isCheckable()) line += a->isChecked() ? " [x]" : " [ ]";
    out.push_back(line);
    if (a->menu()) {
      for (const std::string& l : lines_of(*a->menu(), indent + "> ")) out.push_back(l);
    }
  }
  return out;
}

TEST(PopupMenu, BuiltAsTheMachineDescribesIt) {
  test::VirtualHost host;
  host.store().set("General", "Viewed", "210");
  Machine m(host);
  const std::vector<std::string> rest = {
      "View the other side",
      "---",
      "Load game...\tF12",
      "Save game...\tF11",
      "Options",
      "> High brightness level -",  // this line is replaced per case below
      "> Sound [x]",
      "> Extended high scores [ ]",
      "> Input...",
      "---",
      "Help/Game Manual",
      "About...",
      "---",
      "E&xit"};
  auto expected = [&](const char* black, const char* show, const char* brightness) {
    std::vector<std::string> v{black, show};
    v.insert(v.end(), rest.begin(), rest.end());
    v[7] = brightness;
    return v;
  };
  const struct {
    const char* what;
    void (*step)(Machine&);
    std::vector<std::string> lines;
  } cases[] = {
      {"under the start picture", [](Machine&) {},
       expected("Black background - [ ]", "Show window - [x]", "> High brightness level - [x]")},
      {"started", box_Click,
       expected("Black background [ ]", "Show window [x]", "> High brightness level [x]")},
      {"shaped", change_view,
       expected("Black background - [ ]", "Show window [ ]", "> High brightness level [x]")},
      {"captioned again", change_view,
       expected("Black background [ ]", "Show window [x]", "> High brightness level [x]")},
      {"black", change_black,
       expected("Black background [x]", "Show window - [x]", "> High brightness level [x]")},
  };
  for (const auto& c : cases) {
    c.step(m);
    QMenu menu;
    const auto items = build_popup_menu(menu, menu_lines(m));
    EXPECT_EQ(lines_of(menu), c.lines) << c.what;
    // Every action but the submenu's own stands for its item.
    EXPECT_EQ(items.size(), 12) << c.what;
    EXPECT_EQ(items.value(menu.actions().at(0)), MenuItem::black) << c.what;
    EXPECT_EQ(items.value(menu.actions().last()), MenuItem::salir) << c.what;
  }
}

}  // namespace
}  // namespace vz
