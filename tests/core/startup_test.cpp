// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dialogs/bar.h"
#include "shell/shell.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

using StartupTest = MachineTest;

// An empty store means each setting checked here comes from the program's own defaults, and the
// start counts as a first run. Plain boot() goes through the start click as well as the load,
// which is why the device is started and the box gone afterwards; boot(false) leaves that click to
// the test.
TEST_F(StartupTest, EmptyStoreStartsWithTheDefaults) {
  host.store().values.clear();
  // Scripted before boot() because the notice comes up inside the start click, and a message box
  // nobody has scripted counts as a test failure.
  host.answer_message("Don't forget to configure the joystick");
  boot();
  host.run_until(10);
  EXPECT_EQ(m.records.ext_hiscores, 1);
  EXPECT_TRUE(menu_item(m, "mnu_score").checked);
  EXPECT_EQ(m.display.brightness, 0);
  EXPECT_FALSE(menu_item(m, "mnu_brillo").checked);
  EXPECT_TRUE(menu_item(m, "mnu_snd").checked);
  EXPECT_EQ(m.display.sol_picture, 0);
  EXPECT_EQ(m.clock.alarm_on, 0);
  EXPECT_EQ(m.input.key_left, 81);
  EXPECT_EQ(m.input.key_right, 80);
  EXPECT_EQ(m.input.use_joystick, 0);
  EXPECT_EQ(m.sound.sound_on, 1);
  EXPECT_EQ(m.clock.time_mode, 1);
  EXPECT_TRUE(host.timer_enabled(TimerId::tim_fuego));
  EXPECT_EQ(m.engine.cami_pos, 2);
  EXPECT_TRUE(stretcher_at(2));
  // The store was emptied above, so these two values can only have been written by the start
  // itself.
  EXPECT_EQ(host.store().get("Setup", "Brightness"), "0");
  EXPECT_EQ(host.store().get("General", "Viewed"), "210");
  EXPECT_EQ(m.shell.device_started, 1);
  EXPECT_FALSE(m.display.chrome.box_visible);
  EXPECT_FALSE(host.ended());
}

TEST_F(StartupTest, StoredValuesAreReadWithTheirRules) {
  // The strings are what the store holds, the numbers what load must make of them. A value out of
  // range falls back to 0 and is not clamped: hour "25" gives 0, not 23, and brightness "5" gives
  // 0. Empty text gives 0 too, except for the extended score setting, which only "0" turns off in
  // these rows. "7abc" still yields 7 because reading stops at the first character that is no part
  // of the number.
  const struct {
    const char *hora, *active, *minuto, *brightness, *ext;
    int alarm_hour, alarm_on, alarm_minute, level, ext_on;
  } cases[] = {
      {"25", "-3", "75", "5", "7", 0, 0, 0, 0, 1},
      {"23", "1", "59", "1", "0", 23, 1, 59, 1, 0},
      {"", "", "", "", "", 0, 0, 0, 0, 1},
      {"7abc", "1", "05", "0", "1", 7, 1, 5, 0, 1},
  };
  for (const auto& c : cases) {
    // Each row needs its own host and machine so that nothing loaded for one row can carry over to
    // the next. Only the fixture's directory with the data files is shared.
    VirtualHost h;
    h.set_program_dir(dir.str());
    h.store().set("General", "Viewed", "210");
    h.store().set("Alarm", "Hora", c.hora);
    h.store().set("Alarm", "Active", c.active);
    h.store().set("Alarm", "Minuto", c.minuto);
    h.store().set("Setup", "Brightness", c.brightness);
    h.store().set("Setup", "Extended HiScore", c.ext);
    Machine mm(h);
    h.start([&] { form_load(mm); });
    h.run_until(10);
    EXPECT_EQ(mm.clock.alarm_hour, c.alarm_hour) << c.hora;
    EXPECT_EQ(mm.clock.alarm_on, c.alarm_on) << c.active;
    EXPECT_EQ(mm.clock.alarm_minute, c.alarm_minute) << c.minuto;
    EXPECT_EQ(mm.display.brightness, c.level) << c.brightness;
    EXPECT_EQ(menu_item(mm, "mnu_brillo").checked, c.level == 1) << c.brightness;
    EXPECT_EQ(mm.display.marco_pic.level, c.level) << c.brightness;
    // Load writes back the corrected level, so a stored "5" or an empty string has become "0" in
    // the store by now.
    EXPECT_EQ(h.store().get("Setup", "Brightness"), std::to_string(c.level));
    EXPECT_EQ(mm.records.ext_hiscores, c.ext_on) << c.ext;
    EXPECT_EQ(menu_item(mm, "mnu_score").checked, c.ext_on == 1) << c.ext;
  }
}

TEST_F(StartupTest, CursorKeySteeringAndJoystickSettings) {
  host.store().set("Setup", "Use DirectionKeys", "1");
  host.store().set("Setup", "NT", "1");
  host.store().set("Setup", "Use Joystick", "1");  // NT forces the joystick off
  boot();
  EXPECT_EQ(m.input.key_left, 37);
  EXPECT_EQ(m.input.key_right, 39);
  EXPECT_EQ(m.input.use_joystick, 0);
  // The stored 1 has to be overridden in both places: the flag in the machine and the timer that
  // serves the joystick.
  EXPECT_FALSE(host.timer_enabled(TimerId::t_joy));
}

// Settings are compared as the fractions they were stored as. Rounding first would change each
// outcome: 1.4 would become 1 and select the cursor keys, 0.4 would become 0 and allow the
// joystick, 1.6 would become 2, and 210.4 would become 210 and suppress the first-run notice.
TEST_F(StartupTest, StoredFractionsAreNotRoundedIntoSettings) {
  host.store().set("Setup", "Use DirectionKeys", "1.4");  // only exactly 1 steers
  host.store().set("Setup", "NT", "0.4");                 // anything but 0 forbids the joystick
  host.store().set("Setup", "Use Joystick", "1");
  host.store().set("Setup", "Joy_Eq1", "1.6");  // neither left nor right
  host.store().set("General", "Viewed", "210.4");
  boot(false);
  EXPECT_EQ(m.input.key_left, 81);
  EXPECT_EQ(m.input.key_right, 80);
  EXPECT_FALSE(host.timer_enabled(TimerId::t_joy));
  // Truncating 1.6 would give 1 and rounding it would give 2, so both results are ruled out.
  EXPECT_NE(m.input.joy_map[1], 1);
  EXPECT_NE(m.input.joy_map[1], 2);
  host.answer_message("Don't forget to configure the joystick");
  host.at(100, [&] { box_Click(m); });
  host.at(200, [&] { salir(m); });  // "1.4" is not the 0 that exit rewrites
  host.answer_message("Are you sure?", MsgResult::no);
  host.run_until(300);
  // The two boxes are the first-run notice and the exit question. Had "210.4" passed for 210, only
  // the question would have come up.
  EXPECT_EQ(host.messages.size(), 2u) << "the first-run notice was not shown";
  EXPECT_EQ(host.store().get("Setup", "Use DirectionKeys"), "1.4");
}

TEST_F(StartupTest, AMissingFileNamesAllNineAndEnds) {
  // One file of the nine is enough to stop the start, yet the message lists the full set and does
  // not single out the one that is gone.
  std::filesystem::remove(dir.path() / "Readme.txt");
  host.answer_message("Unable to initialize program");
  // The program ends during load, so there is no start click to make.
  boot(false);
  EXPECT_TRUE(host.ended());
  EXPECT_EQ(host.exit_status(), EXIT_FAILURE);
  ASSERT_EQ(host.messages.size(), 1u);
  const MessageBox& box = host.messages[0];
  EXPECT_EQ(box.icon, MsgIcon::error);
  EXPECT_EQ(box.caption, "Velmora-Zolt Simulator");
  // The comparison is exact, including the order \n\r, the lone \r characters and the slash after
  // the directory. The file names are spelled as the message has them, which need not match the
  // spelling on disk.
  EXPECT_EQ(box.text,
            "Unable to initialize program\n\r\rThe following files must exist in the specified "
            "directory:\n\r" +
                dir.str() +
                "/\n\r\rLK-Zolt.Exe\n\rLK-Val4.Dat\n\rLK-Vt4.Dat\n\rLK-Vb4.Dat\n\rLK-Vbf4.Dat\n\r"
                "LK-Vbl4.Dat\n\rLK-Vbp4.Dat\n\rReadme.Txt\n\rWhatsNew.Txt\n\r");
}

TEST_F(StartupTest, FilesAreFoundWithoutRegardToCase) {
  // One name is changed to lower case and the other to upper case, so a lookup that folds in one
  // direction only, or tries a single alternative spelling, would not find both.
  std::filesystem::rename(dir.path() / "LK-Vbf4.Dat", dir.path() / "lk-vbf4.dat");
  std::filesystem::rename(dir.path() / "Readme.txt", dir.path() / "README.TXT");
  boot();
  EXPECT_FALSE(host.ended());
}

TEST_F(StartupTest, CommandLineSwitches) {
  // The whole command line is compared, ignoring case. That is why "/CHEAT_BAS something" sets
  // neither flag although it begins with a valid switch. "/CHEAT_BAS" includes what
  // "/CHEAT_SCREEN" does and adds the keys.
  const struct {
    const char* args;
    int cheat_screen, cheat_keys;
  } cases[] = {
      {"/CHEAT_SCREEN", 1, 0}, {"/cheat_screen", 1, 0},        {"/CHEAT_BAS", 1, 1},
      {"/Cheat_Bas", 1, 1},    {"/CHEAT_BAS something", 0, 0}, {"", 0, 0},
  };
  for (const auto& c : cases) {
    VirtualHost h;
    h.set_program_dir(dir.str());
    h.set_command_line(c.args);
    Machine mm(h);
    h.start([&] { form_load(mm); });
    h.run_until(10);
    EXPECT_FALSE(h.ended()) << c.args;
    EXPECT_EQ(mm.shell.cheat_screen, c.cheat_screen) << c.args;
    EXPECT_EQ(mm.shell.cheat_keys, c.cheat_keys) << c.args;
  }
}

TEST_F(StartupTest, DevelopmentSwitchLooksInItsOwnDirectory) {
  host.set_command_line("/cheat_bas2");
  // Scripted answers match on a part of the message text, so this one also requires the message to
  // name the development directory and not the fixture's.
  host.answer_message("/opt/lumatik/velmora-zolt-dev/");
  boot(false);
  EXPECT_EQ(m.shell.cheat_keys, 1);
  EXPECT_EQ(m.shell.app_path, "/opt/lumatik/velmora-zolt-dev/");
  EXPECT_TRUE(host.ended()) << "the data files are not there";
}

TEST_F(StartupTest, DisplayChecks) {
  const char* kSmall = "You need 640*480 and 16bit color depth";
  const char* kDepth = "This program was created for 16bit color depth display!";
  const char* kFonts = "This program only works with small fonts!";
  // The limits are tested at their edges: 640x480 at 16 bits passes silently, while one pixel less
  // in either direction, or 15 bits, ends the program. More than 16 bits only brings a message. A
  // font setting of 120 or 144 dpi ends it, 96 does not. The screen switch suppresses the ending
  // but not the messages, so the last row gets two of them and runs on.
  const struct {
    ScreenInfo screen;
    const char* args;
    std::vector<const char*> messages;
    bool ends;
  } cases[] = {
      {{640, 480, 16, 96}, "", {}, false},
      {{1024, 768, 24, 96}, "", {kDepth}, false},
      {{1024, 768, 32, 96}, "", {kDepth}, false},
      {{639, 480, 16, 96}, "", {kSmall}, true},
      {{800, 479, 16, 96}, "", {kSmall}, true},
      {{800, 600, 15, 96}, "", {kSmall}, true},
      {{800, 600, 15, 96}, "/CHEAT_SCREEN", {kSmall}, false},
      {{1024, 768, 16, 144}, "", {kFonts}, true},
      {{1024, 768, 16, 120}, "", {kFonts}, true},
      {{1024, 768, 24, 144}, "/cheat_screen", {kDepth, kFonts}, false},
  };
  for (const auto& c : cases) {
    VirtualHost h;
    h.set_program_dir(dir.str());
    h.set_screen(c.screen);
    h.set_command_line(c.args);
    for (const char* text : c.messages) h.answer_message(text);
    Machine mm(h);
    h.start([&] { form_load(mm); });
    h.run_until(10);
    const std::string what = std::to_string(c.screen.width_px) + "x" +
                             std::to_string(c.screen.height_px) + "x" +
                             std::to_string(c.screen.depth_bits) + " " +
                             std::to_string(static_cast<int>(c.screen.font_dpi)) + " dpi " + c.args;
    EXPECT_EQ(h.ended(), c.ends) << what;
    if (c.ends) {
      EXPECT_EQ(h.exit_status(), EXIT_FAILURE) << what;
    }
    // Comparing counts catches a scripted message that never came up, for instance when the first
    // of two checks cuts off the second.
    EXPECT_EQ(h.messages.size(), c.messages.size()) << what;
  }
}

TEST_F(StartupTest, DepthMessageNamesTheDepth) {
  host.set_screen({1024, 768, 32, 96});
  // The fragment is taken from the second half of the text, where the depth of 32 set above has to
  // appear.
  host.answer_message("You are using 32bit color depth which is not recommended");
  boot();
  // A fatal check, because the lines after it index the first message.
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages[0].icon, MsgIcon::information);
  EXPECT_EQ(host.messages[0].text,
            "This program was created for 16bit color depth display!\r\nYou are using 32bit "
            "color depth which is not recommended -not only for this game but for general "
            "performance-");
}

// The data files are read in full at start and in their order; the first that
// cannot be read ends the program.
TEST_F(StartupTest, AnUnreadableDataFileEnds) {
  // The last name is in lower case although the file on disk is not, so marking a file unreadable
  // ignores case as the lookup does.
  for (const char* file : {"LK-Val4.Dat", "LK-Vbp4.Dat", "lk-vbf4.dat"}) {
    VirtualHost h;
    h.set_program_dir(dir.str());
    // The file is present, so the check for missing files passes and the failure comes from
    // reading it. The two cases differ in text and icon: an exclamation here, an error when a file
    // is missing.
    h.unreadable = {file};
    h.answer_message("I/O cache error");
    Machine mm(h);
    h.start([&] { form_load(mm); });
    h.run_until(10);
    EXPECT_TRUE(h.ended()) << file;
    EXPECT_EQ(h.exit_status(), EXIT_FAILURE) << file;
    ASSERT_EQ(h.messages.size(), 1u) << file;
    EXPECT_EQ(h.messages[0].icon, MsgIcon::exclamation) << file;
  }
}

// The program directory may be read-only and shared by every user of the machine:
// a start writes nothing there, and leaves what it finds alone.
TEST_F(StartupTest, AStartWritesNothingInTheProgramDirectory) {
  namespace fs = std::filesystem;
  // Planted so that a start which overwrites or deletes a file it finds there would show up in the
  // listing.
  dir.write("null.tmp", "left by an older version");
  // Size and write time are listed beside the name so that a file rewritten in place is noticed
  // too, even if its length stays the same.
  const auto listing = [&] {
    std::string all;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      all += e.path().filename().string() + " " + std::to_string(e.file_size()) + " " +
             std::to_string(e.last_write_time().time_since_epoch().count()) + "\n";
    }
    return all;
  };
  const std::string before = listing();
  // The listings before and after cannot show a file that was created and removed again in
  // between. The directory's own write time changes in that case.
  const auto dir_time = fs::last_write_time(dir.path());
  boot();
  EXPECT_FALSE(host.ended());
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(fs::last_write_time(dir.path()), dir_time) << "a file was made or removed";
}

TEST_F(StartupTest, FirstRunNoticeOnceAtTheStartClick) {
  host.store().values.clear();
  boot(false);
  EXPECT_TRUE(host.messages.empty()) << "nothing is shown before the click";
  const char* const started_items[] = {"mnu_black", "mnu_gameview", "mnu_brillo"};
  for (const char* item : started_items) EXPECT_FALSE(menu_item(m, item).enabled) << item;
  // The answer is scripted only now, after the check that load alone shows no message, and before
  // the click that brings up the notice.
  host.answer_message(
      "Don't forget to configure the joystick (through 'Options -> Input...', menu)");
  host.at(100, [&] { box_Click(m); });
  host.run_until(200);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.store().get("General", "Viewed"), "210");
  EXPECT_TRUE(m.display.chrome.sol_enabled && m.display.chrome.command2_enabled &&
              m.display.chrome.command4_enabled && m.display.chrome.command9_enabled);
  for (const char* item : started_items) EXPECT_TRUE(menu_item(m, item).enabled) << item;
}

TEST_F(StartupTest, ExitAsksAndNoKeepsRunning) {
  boot();
  // Exit rewrites this setting only if it is 0, so the check secures the condition for the "-1"
  // expected below.
  EXPECT_EQ(m.input.use_dir_keys, 0);
  host.answer_message("Are you sure?", MsgResult::no);
  host.at(100, [&] { salir(m); });
  host.run_until(200);
  EXPECT_FALSE(host.ended());
  EXPECT_EQ(host.messages.back().caption, "exit");
  EXPECT_EQ(host.messages.back().icon, MsgIcon::question);
  // The value is stored although the answer was No, so the rewriting does not depend on the
  // program really ending.
  EXPECT_EQ(host.store().get("Setup", "Use DirectionKeys"), "-1");
  host.answer_message("Are you sure?", MsgResult::yes);
  host.at(300, [&] { salir(m); });
  host.run_until(400);
  EXPECT_TRUE(host.ended());
  EXPECT_EQ(host.exit_status(), EXIT_SUCCESS);
}

// The window manager's close asks the exit question wherever the program is:
// Yes ends it, No leaves the game or the dialog running as it was.
TEST_F(StartupTest, CloseRequestAsksTheExitQuestion) {
  enum class Where { clock, game, dialog };
  for (const Where where : {Where::clock, Where::game, Where::dialog}) {
    for (const MsgResult answer : {MsgResult::yes, MsgResult::no}) {
      VirtualHost h;
      h.set_program_dir(dir.str());
      // Marks the first-run notice as seen. Otherwise box_Click would show it, and the exit
      // question would not be the single message that is checked below.
      h.store().set("General", "Viewed", "210");
      Machine mm(h);
      h.start([&] {
        form_load(mm);
        box_Click(mm);
      });
      h.run_until(10);
      // Stays at -1 if the dialog handler never gets past the question, which the check for 1
      // further down would then report.
      int menu_open_after = -1;
      // The question stays open for 500 ms before it is answered, so the game has time to go on or
      // stand still behind it.
      h.answer_message("Are you sure?", answer, 500);
      switch (where) {
        case Where::clock:
          h.at(100, [&] { form_QueryUnload(mm); });
          break;
        case Where::game:
          // Press and release together start a game. The close request follows at 3000, when that
          // game is well under way.
          h.at(100, [&] {
            device_mouse_down(mm, DeviceButton::game_a, 0);
            device_mouse_up(mm, DeviceButton::game_a, 0);
          });
          h.at(3000, [&] { form_QueryUnload(mm); });
          break;
        case Where::dialog:
          // This handler runs while the dialog is up, so the request arrives from inside
          // Command3_Click. Reading menu_open straight after the answer shows whether No left the
          // dialog standing.
          h.on_dialog = [&](Dialog) {
            form_QueryUnload(mm);
            menu_open_after = mm.display.menu_open;
          };
          h.at(100, [&] { Command3_Click(mm); });
          break;
      }
      h.run_until(5000);
      const std::string what =
          std::to_string(static_cast<int>(where)) + (answer == MsgResult::yes ? " yes" : " no");
      ASSERT_EQ(h.messages.size(), 1u) << what;
      EXPECT_EQ(h.messages[0].caption, "exit") << what;
      EXPECT_EQ(h.ended(), answer == MsgResult::yes) << what;
      if (answer == MsgResult::yes) continue;
      if (where == Where::game) {
        EXPECT_EQ(mm.engine.game_mode, 1) << "the game goes on";
        // The state is copied here. A reference would follow the running game, and the comparison
        // after two more seconds could never find a difference.
        const auto steps = mm.engine.tipo_state;
        h.run_for(2000);
        EXPECT_NE(mm.engine.tipo_state, steps) << "the jumpers move on";
      }
      if (where == Where::dialog) {
        EXPECT_EQ(menu_open_after, 1) << "the About box is still up";
        EXPECT_EQ(mm.display.menu_open, 0);
      }
    }
  }
}

// A second close request while the question is up does not ask again.
TEST_F(StartupTest, CloseRequestWhileAskingAsksOnce) {
  boot();
  // The question is open from 100 to 600, so the second request at 300 falls inside it. Only one
  // answer is scripted, and a second box would also raise the message count to 2.
  host.answer_message("Are you sure?", MsgResult::no, 500);
  host.at(100, [&] { form_QueryUnload(m); });
  host.at(300, [&] { form_QueryUnload(m); });
  host.run_until(1000);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_FALSE(host.ended());
}

}  // namespace
}  // namespace vz::test
