// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <string>

#include "clock/clock.h"
#include "core/machine.h"
#include "core/settings.h"
#include "core/text.h"
#include "display/display.h"
#include "input/bindings.h"
#include "input/input.h"
#include "records/records.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace vz {

namespace {

// check_files requires these files before form_load caches them, so a name added here must also go
// into the list in the check_files message.
const char* const kDataFiles[] = {"LK-Val4.Dat", "LK-Vt4.Dat",  "LK-Vb4.Dat",
                                  "LK-Vbf4.Dat", "LK-Vbl4.Dat", "LK-Vbp4.Dat"};

// Compares the whole command line, so a switch works only when given alone. Its case does not
// matter, but name must be passed in capitals.
bool is_switch(const Machine& m, const char* name) {
  return to_upper(m.shell.command_line) == name;
}

// The handlers hold a reference to m, so m must outlive the timers. Nothing is enabled here;
// form_load starts tim_fuego at the end.
void bind_timers(Machine& m) {
  Host& h = m.host;
  h.bind_timer(TimerId::tim_fuego, [&m] { tim_fuego_Timer(m); });
  h.set_timer_interval(TimerId::tim_fuego, 988);
  h.bind_timer(TimerId::tim_fin_inalset, [&m] { tim_fin_inalset_Timer(m); });
  h.set_timer_interval(TimerId::tim_fin_inalset, 988);
  h.bind_timer(TimerId::t_joy, [&m] { t_joy_Timer(m); });
  h.set_timer_interval(TimerId::t_joy, 1);
}

// Where the demonstration starts at start-up: one of eleven places in its loop.
constexpr int kDemoStarts[11][4] = {{4, 14, 14, 14},  {1, 11, 11, 21}, {10, 10, 30, 20},
                                    {11, 11, 31, 21}, {9, 19, 19, 19}, {9, 9, 29, 19},
                                    {8, 18, 18, 18},  {4, 4, 24, 24},  {8, 8, 28, 18},
                                    {4, 14, 14, 24},  {10, 20, 20, 20}};

}  // namespace

// The order matters: the switches settle cheat_screen and app_path, which check_screen and
// check_files then use, and the files are checked before they are cached.
void form_load(Machine& m) {
  ShellState& sh = m.shell;
  sh.command_line = m.host.command_line();
  if (is_switch(m, "/CHEAT_SCREEN")) sh.cheat_screen = 1;
  sh.app_path = m.host.program_dir();
  // The empty test must come first, because back() on an empty string is undefined. An empty
  // directory becomes a single slash.
  if (sh.app_path.empty() || sh.app_path.back() != '/') sh.app_path += '/';
  sh.cheat_keys = 0;
  if (is_switch(m, "/CHEAT_BAS")) {
    sh.cheat_screen = 1;
    sh.cheat_keys = 1;
  }
  if (is_switch(m, "/CHEAT_BAS2")) {
    // A development directory of its own; the data files must be there too.
    sh.app_path = "/opt/lumatik/velmora-zolt-dev/";
    sh.cheat_screen = 1;
    sh.cheat_keys = 1;
  }
  check_screen(m);
  check_files(m);
  // Comes after both checks, so even the manual alone needs a suitable screen and the full set of
  // files.
  if (is_switch(m, "/MANUAL")) {
    sh.manual_only = 1;
    m.display.chrome.window_visible = false;
    m.host.show_dialog(Dialog::help);
    m.host.quit(EXIT_SUCCESS);
  }

  // Called only for the integrity check; the returned texts are not used here.
  credit(m, Credit::maker);
  credit(m, Credit::place);
  steer_with_cursors(m.input, false);
  const WindowSize outer = m.host.main_window_size();
  m.display.chrome.outer_width = outer.width;
  m.display.chrome.outer_height = outer.height;
  sh.window_height = outer.height;

  bind_timers(m);
  load_settings(m);

  m.sound.sound_on = 1;
  sh.device_started = 0;
  input_demo(m);
  m.host.reseed_from_time();
  // Truncation turns a random value from 0 up to but not including 1 into 1 to 11. A value of 0.5
  // gives 6, which picks the row {9, 9, 29, 19}.
  const int r = static_cast<int>(m.host.random() * 11) + 1;
  const int* start = kDemoStarts[r - 1];
  m.clock.demo_idx_cami = start[0];
  m.clock.demo_idx_1 = start[1];
  m.clock.demo_idx_2 = start[2];
  m.clock.demo_idx_3 = start[3];

  for (const char* file : kDataFiles) cache_file(m, file);

  m.clock.time_mode = 1;
  do_blanc(m);
  m.host.enable_timer(TimerId::tim_fuego, true);
  // Runs the handler once directly, so the first pass does not wait for the timer interval.
  tim_fuego_Timer(m);
  m.engine.step_ms = 200;
  m.engine.cami_pos = 2;
  mueve_cami(m);
  ver_bombero(m);
}

void load_settings(Machine& m) {
  SettingsStore& store = m.host.settings();
  m.records.ext_hiscores = read_int(store, keys::ext_hiscore);
  load_hiscores(m);
  get_controlsdef(m);
  m.clock.alarm_on = read_int(store, keys::alarm_active);
  m.clock.alarm_hour = read_int(store, keys::alarm_hora);
  m.clock.alarm_minute = read_int(store, keys::alarm_minuto);
  // The opposite of the stored value is set just before sol_Click: a stored 1 gives 0 and a stored
  // 0 gives 1. Changing either line alone would alter the brightness at start-up.
  m.display.brightness = read_int(store, keys::brightness) == 1 ? 0 : 1;
  sol_Click(m);
}

void check_screen(Machine& m) {
  const ScreenInfo s = m.host.screen();
  // With cheat_screen set the messages still appear, but the program is not ended.
  const bool keep_going = m.shell.cheat_screen == 1;
  if (s.width_px < 640 || s.height_px < 480 || s.depth_bits < 16) {
    msgbox(m, "You need 640*480 and 16bit color depth or higher resolution to run this program.",
           MsgIcon::error);
    if (!keep_going) m.host.quit(EXIT_FAILURE);
  }
  // This is only a notice: a 32-bit display passes the test above, gets this message and carries
  // on.
  if (s.depth_bits > 16) {
    msgbox(m,
           "This program was created for 16bit color depth display!\r\nYou are using " +
               std::to_string(s.depth_bits) +
               "bit color depth which is not recommended -not only for this game but for "
               "general performance-",
           MsgIcon::information);
  }
  if (s.font_dpi != 96) {
    msgbox(m,
           "This program only works with small fonts!\n\rPlease, change your display "
           "configuration to 100% 'Normal size' fonts (96 dpi) and try again",
           MsgIcon::error);
    if (!keep_going) m.host.quit(EXIT_FAILURE);
  }
}

// Counts what is missing across the data files, the program itself and the two text files. A
// single missing file is enough to end the program.
void check_files(Machine& m) {
  const std::string& dir = m.shell.app_path;
  int missing = 0;
  for (const char* file : kDataFiles) missing += !m.host.find_file(dir, file);
  // An installed program lives apart from its data.
  const std::string program = m.host.program_file();
  // Without a slash rfind returns npos, and adding 1 wraps it to 0. The directory is then empty
  // and the whole text is the file name.
  const std::size_t slash = program.rfind('/') + 1;
  missing += !m.host.find_file(program.substr(0, slash), program.substr(slash));
  for (const char* file : {"Readme.txt", "WhatsNew.txt"}) missing += !m.host.find_file(dir, file);
  if (missing == 0) return;
  std::string text =
      "Unable to initialize program\n\r\rThe following files must exist in the "
      "specified directory:\n\r" +
      dir + "\n\r\r";
  // The message names the complete set, not just the files that were not found.
  for (const char* name : {"LK-Zolt.Exe", "LK-Val4.Dat", "LK-Vt4.Dat", "LK-Vb4.Dat", "LK-Vbf4.Dat",
                           "LK-Vbl4.Dat", "LK-Vbp4.Dat", "Readme.Txt", "WhatsNew.Txt"}) {
    text += std::string(name) + "\n\r";
  }
  msgbox(m, text, MsgIcon::error);
  m.host.quit(EXIT_FAILURE);
}

void box_Click(Machine& m) {
  ver_firstrun(m);
  Chrome& c = m.display.chrome;
  c.sol_enabled = c.command2_enabled = c.command4_enabled = c.command9_enabled = true;
  m.scene.scores.visible = false;
  c.box_visible = false;
  m.shell.device_started = 1;
}

// The value 210 marks the notice as shown. An absent key reads as 0, so the notice appears until
// 210 has been stored.
void ver_firstrun(Machine& m) {
  if (read_number(m.host.settings(), keys::viewed) == 210) return;
  msgbox(m,
         "Don't forget to configure the joystick (through 'Options -> Input...', menu) if you "
         "have one installed on your system.",
         MsgIcon::information);
  save_key(m.host.settings(), keys::viewed, 210);
}

void salir(Machine& m) {
  // This happens before the question, so the new setting stays even when the answer is no.
  if (m.input.use_dir_keys == 0) {
    m.input.use_dir_keys = -1;
    save_key(m.host.settings(), keys::use_dir_keys, -1);
  }
  // Set only while the question is open and cleared whatever the answer is.
  m.shell.exit_asked = 1;
  const MsgResult answer =
      msgbox(m, "Are you sure?", MsgIcon::question, MsgButtons::yes_no, MsgResult::yes, "exit");
  m.shell.exit_asked = 0;
  if (answer == MsgResult::yes) m.host.quit(EXIT_SUCCESS);
}

}  // namespace vz
