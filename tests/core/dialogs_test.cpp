// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dialogs/about.h"
#include "dialogs/help.h"
#include "dialogs/menu.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

// Drives the popup menu, the help viewer and the about box on a booted machine and checks the
// state they leave in m.dialogs and m.display, along with what the host recorded. Handlers are
// queued with host.at and take effect when run_for or run_until advances the virtual clock, so the
// expectations stand after such a call. Values that exist only while a dialog is open are captured
// from inside, through host.on_dialog or samples scheduled during a wait. Each fixture boots again
// for its test, so nothing carries over from one test to the next.
class MenuTest : public MachineTest {
 protected:
  void SetUp() override { boot(); }
  MenuLine line(const char* name) { return menu_item(m, name); }
  // The choice is given to the host before the popup opens, so that it is waiting when
  // open_popup_menu asks for it. The 5 ms run then carries out the queued call, and the chosen
  // action has taken effect when this returns.
  void choose(const char* name) {
    host.choose_menu(name);
    host.at(host.now(), [this] { open_popup_menu(m); });
    host.run_for(5);
  }
};

TEST_F(MenuTest, ItemsInOrder) {
  // The items named here in their order, with the separators ("") between them; an
  // item added later may stand anywhere among them.
  const struct {
    const char* name;
    const char* caption;
    const char* shortcut;
    int depth;
  } expected[] = {
      {"mnu_black", "Black background", "", 0},
      {"mnu_gameview", "Show window", "", 0},
      {"mnu_backside", "View the other side", "", 0},
      {"", "", "", 0},
      {"mnu_load", "Load game...", "F12", 0},
      {"mnu_save", "Save game...", "F11", 0},
      {"mnu_options", "Options", "", 0},
      {"mnu_brillo", "High brightness level", "", 1},
      {"mnu_snd", "Sound", "", 1},
      {"mnu_score", "Extended high scores", "", 1},
      {"mnu_joy", "Input...", "", 1},
      {"", "", "", 0},
      {"mnu_Help", "Help/Game Manual", "", 0},
      {"mnu_abo", "About...", "", 0},
      {"", "", "", 0},
      {"mnu_salir", "E&xit", "", 0},
  };
  // The set also holds the empty name of the separators, so the filter below lets every separator
  // of the menu through. An extra named item is skipped, but an extra separator makes the sizes
  // differ.
  std::set<std::string> named;
  for (const auto& e : expected) named.insert(e.name);
  std::vector<MenuLine> got;
  for (const MenuLine& l : menu_lines(m)) {
    if (named.contains(l.name)) got.push_back(l);
  }
  // Stops here on a size mismatch, since the loop below indexes expected by the position in got.
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].name) << i;
    EXPECT_EQ(got[i].caption, expected[i].caption) << i;
    EXPECT_EQ(got[i].shortcut, expected[i].shortcut) << i;
    EXPECT_EQ(got[i].depth, expected[i].depth) << i;
  }
}

TEST_F(MenuTest, OpensAtTheLogoWithMenuOpenSet) {
  // Starts at a value menu_open is not expected to take, so the test also fails if no dialog ever
  // opens and the callback never runs.
  int open_during = -1;
  // Reads the flag while the dialog is up: it must still be 1 there and back at 0 once the menu
  // call has returned.
  host.on_dialog = [&](Dialog) { open_during = m.display.menu_open; };
  choose("mnu_abo");
  ASSERT_EQ(host.popups.size(), 1u);
  EXPECT_EQ(host.popups[0].x, 8 + 24 + 20);
  EXPECT_EQ(host.popups[0].y, 20 + 36 + 20);
  EXPECT_EQ(open_during, 1);
  EXPECT_EQ(m.display.menu_open, 0);
}

// Black background and the shown window exclude each other: hiding the window disables mnu_black,
// and a black background disables mnu_gameview. Each is chosen a second time to undo it before the
// other is tried, because a disabled item could not be chosen.
TEST_F(MenuTest, CheckAndEnableRulesFollowTheActions) {
  EXPECT_TRUE(line("mnu_black").enabled);
  EXPECT_TRUE(line("mnu_gameview").checked);
  EXPECT_FALSE(line("mnu_brillo").checked);
  choose("mnu_brillo");
  EXPECT_TRUE(line("mnu_brillo").checked);
  EXPECT_EQ(m.display.brightness, 1);
  choose("mnu_gameview");
  EXPECT_FALSE(line("mnu_gameview").checked);
  EXPECT_FALSE(line("mnu_black").enabled);
  choose("mnu_gameview");
  choose("mnu_black");
  EXPECT_TRUE(line("mnu_black").checked);
  EXPECT_FALSE(line("mnu_gameview").enabled);
  choose("mnu_black");
  EXPECT_FALSE(line("mnu_black").checked);
  EXPECT_TRUE(line("mnu_gameview").enabled);
  // The same item toggles both ways: the first choice brings up the atras picture, the second the
  // marco picture again.
  choose("mnu_backside");
  EXPECT_TRUE(m.display.chrome.atras_visible);
  choose("mnu_backside");
  EXPECT_TRUE(m.display.chrome.marco_visible);
}

// Opens two dialogs, the first with the polling timer running and the second with it stopped. The
// timer must be off during both, and come back only after the first.
TEST_F(MenuTest, DialogsPauseTheJoystickAndRestartItOnlyIfItRan) {
  m.input.use_joystick = 1;
  host.enable_timer(TimerId::t_joy, true);
  std::vector<bool> polling;
  host.on_dialog = [&](Dialog) { polling.push_back(host.timer_enabled(TimerId::t_joy)); };
  choose("mnu_Help");
  EXPECT_TRUE(host.timer_enabled(TimerId::t_joy));
  // The test leaves use_joystick at 1 and stops just the timer, so the restart has to depend on
  // whether the timer was running and not on the setting.
  host.enable_timer(TimerId::t_joy, false);
  choose("mnu_abo");
  EXPECT_FALSE(host.timer_enabled(TimerId::t_joy));
  EXPECT_EQ(polling, (std::vector<bool>{false, false}));
  EXPECT_EQ(host.dialogs, (std::vector<Dialog>{Dialog::help, Dialog::about}));
}

class HelpTest : public MachineTest {
 protected:
  void SetUp() override { boot(); }
  // Runs one handler on the machine at the current instant, then gives it 60 ms to finish.
  // InfoTextAndItsClickWhileShown relies on that exact figure.
  void act(void (*f)(Machine&)) {
    host.at(host.now(), [this, f] { f(m); });
    host.run_for(60);
  }
};

TEST_F(HelpTest, PagesAndButtons) {
  // The rows build on one another, each starting from the state the row before left. For example,
  // next, next, prev goes through pages 1, 2 and 1, and after the info page the manual is back at
  // 0.
  const struct {
    void (*click)(Machine&);
    bool info;  // info page up, else the manual
    int page;
  } steps[] = {
      {help_load, true, 0},          {help_manual_click, false, 0}, {help_next_click, false, 1},
      {help_next_click, false, 2},   {help_prev_click, false, 1},   {help_info_click, true, 1},
      {help_manual_click, false, 0},  // the manual starts again at its first page
  };
  for (const auto& s : steps) {
    act(s.click);
    const HelpViewer& h = m.dialogs.help;
    EXPECT_EQ(h.info_bold, s.info);
    EXPECT_EQ(h.manual_bold, !s.info);
    EXPECT_EQ(h.readme_visible && h.whatsnew_visible, s.info);
    EXPECT_EQ(h.prev_visible && h.next_visible, !s.info);
    EXPECT_EQ(h.page_visible, !s.info);
    EXPECT_EQ(!h.text.empty(), s.info);
    // The page counts only while the manual is up; the number in the info rows is not compared.
    if (!s.info) {
      EXPECT_EQ(m.dialogs.help_page, s.page);
    }
  }
}

TEST_F(HelpTest, PageButtonsStopAtTheEnds) {
  act(help_load);
  act(help_manual_click);
  act(help_prev_click);
  EXPECT_EQ(m.dialogs.help_page, 0);
  // More presses than there are pages: from page 0 the seventh press reaches page 7, and the last
  // three must leave it there.
  for (int i = 0; i < 10; ++i) act(help_next_click);
  EXPECT_EQ(m.dialogs.help_page, 7);
}

TEST_F(HelpTest, InfoTextAndItsClickWhileShown) {
  act(help_load);
  const std::string text = m.dialogs.help.text;
  EXPECT_EQ(text.substr(0, 1), "\n");
  EXPECT_NE(text.find("\n\rQuick Instructions: \nTo start the game use the [1] and  [2] keys, "
                      "(Game A/Game B)\nTo move the stretcher's guys use the [Q] and  [P] keys, "
                      "(Left/Right)\n(For all functions, you can use the mouse as your fingers on "
                      "the real machine)\n\r"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("\n\rPlease, for more information, see the Readme.txt file"));
  // Taken after the first load, so that the difference below covers the second click alone: the 60
  // ms of act and nothing on top.
  const double before = host.now();
  act(help_info_click);  // already shown: nothing is cleared or redrawn
  EXPECT_EQ(m.dialogs.help.text, text);
  EXPECT_DOUBLE_EQ(host.now(), before + 60);
}

TEST_F(HelpTest, WithTheMainWindowHiddenItOpensOnTheManual) {
  // Must be set before help_load, which chooses its opening page from it; with the window visible,
  // as in PagesAndButtons, the same call opens on the info page.
  m.display.chrome.window_visible = false;
  act(help_load);
  EXPECT_TRUE(m.dialogs.help.manual_bold);
  EXPECT_EQ(m.dialogs.help_page, 0);
}

TEST_F(HelpTest, TextFilesOpenWithTheDesktop) {
  act(help_readme_click);
  act(help_whatsnew_click);
  ASSERT_EQ(host.opened.size(), 2u);
  EXPECT_EQ(host.opened[0], dir.str() + "/Readme.txt");
  EXPECT_EQ(host.opened[1], dir.str() + "/WhatsNew.txt");
}

class AboutTest : public MachineTest {
 protected:
  void SetUp() override { boot(); }
};

TEST_F(AboutTest, StatusCycleTimeline) {
  const std::string version = version_text();
  const std::string contact = "kvo.simulators@example.org";
  const std::string place = "Lisbon 2024-2026";
  // Samples lie 100 ms either side of a change. The contact text arrives between 2900 and 3100 and
  // again between 10400 and 10600, which makes the full cycle 7500 ms long.
  const struct {
    double at;  // ms after opening
    std::string version_label, status_label;
    TextColour version_colour;
  } expected[] = {
      {100, version, place, TextColour::normal},
      {2900, version, place, TextColour::normal},
      {3100, contact, "", TextColour::red},
      {4600, contact, "For more information", TextColour::red},
      {6100, contact, "click over the KVO logo", TextColour::red},
      {7600, version, place, TextColour::normal},
      {10400, version, place, TextColour::normal},
      {10600, contact, "", TextColour::red},
  };
  const double t0 = 1000;
  std::vector<AboutBox> seen;
  host.at(t0, [&] {
    about_load(m);
    // Each sample copies the whole box at its own time. They are scheduled before the wait starts,
    // and the wait of 11000 ms outlasts the last one at 10600, so all are taken before the box is
    // closed.
    for (const auto& e : expected) host.at(t0 + e.at, [&] { seen.push_back(m.dialogs.about); });
    host.wait_with_events(11000);
    about_ok_click(m);
  });
  host.run_until(t0 + 12000);
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].version_label, expected[i].version_label) << expected[i].at;
    EXPECT_EQ(seen[i].status_label, expected[i].status_label) << expected[i].at;
    EXPECT_EQ(seen[i].version_colour, expected[i].version_colour) << expected[i].at;
  }
  // Closing the box has to stop its timer and put the step back to 0, so that the next opening
  // starts the cycle from the beginning.
  EXPECT_FALSE(host.timer_enabled(TimerId::about_status));
  EXPECT_EQ(m.dialogs.about_step, 0);
}

TEST_F(AboutTest, IconBouncesBetweenItsLimits) {
  // Both start outside the expected range of 4 to 14, so the first sample replaces them.
  double low = 100, high = -100;
  int turns = 0, last_dir = 0;
  host.at(100, [&] {
    about_load(m);
    for (int i = 0; i < 60; ++i) {
      host.wait_with_events(100);
      low = std::min(low, m.dialogs.about.icon_left);
      high = std::max(high, m.dialogs.about.icon_left);
      // Counts samples whose direction differs from the one before. As last_dir starts at 0, the
      // first sample counts too if the icon is already moving.
      turns += m.dialogs.about_icon_dir != last_dir;
      last_dir = m.dialogs.about_icon_dir;
    }
    about_ok_click(m);
  });
  host.run_until(7000);
  EXPECT_NEAR(low, 4, 1e-9);
  EXPECT_NEAR(high, 14, 1e-9);
  EXPECT_GT(turns, 10);
}

TEST_F(AboutTest, LinksAndLogo) {
  host.at(100, [&] {
    about_load(m);
    // A click opens the address selected last: the first one before any choice, the second after
    // choice 2, and the first again after choice 1.
    about_link_click(m);
    about_link_choice(m, 2);
    about_link_click(m);
    about_link_choice(m, 1);
    about_link_click(m);
    about_logo_click(m);
  });
  host.run_until(2000);
  EXPECT_EQ(host.opened, (std::vector<std::string>{"https://example.org/velmora-zolt",
                                                   "https://example.org/kvo-simulators",
                                                   "https://example.org/velmora-zolt"}));
  EXPECT_TRUE(m.dialogs.about.credits_visible);
  EXPECT_DOUBLE_EQ(m.dialogs.about.panel_top, 146);
  // The second logo click undoes the first: the credits are hidden and the panel returns from 146
  // to -4. Each click is followed by about a second or more of virtual time before the position is
  // read.
  host.at(2100, [&] { about_logo_click(m); });
  host.run_until(3000);
  EXPECT_FALSE(m.dialogs.about.credits_visible);
  EXPECT_DOUBLE_EQ(m.dialogs.about.panel_top, -4);
}

}  // namespace
}  // namespace vz::test
