// SPDX-License-Identifier: MIT
#pragma once
// The one door between the program's logic and the outside world. The real
// host is built on Qt and SDL; tests use a host whose time is virtual.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_store.h"

namespace vz {

struct LocalTime {
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct ScreenInfo {
  int width_px = 0;  // device pixels
  int height_px = 0;
  int depth_bits = 0;
  // The dots per inch that fonts are laid out at in window pixels. The pictures
  // are laid out at 96: any other value breaks the window's fixed layout. A
  // desktop scale that the toolkit applies to the whole window keeps it at 96.
  double font_dpi = 96;
  double scale = 1;  // device pixels per window pixel
};

// One line of a pop-up menu as the program wants it shown.
struct MenuLine {
  std::string name;      // the item's name (mnu_snd...); empty: a separator
  std::string caption;   // '&' marks the access key
  std::string shortcut;  // shown only
  bool enabled = true;
  bool checked = false;
  bool checkable = false;
  int depth = 0;  // 1: inside the submenu opened by the line above at depth 0
};

enum class TimerId {
  tim_fuego,        // the 988 ms clock tick
  tim_fin_inalset,  // ends ALARM set mode after a while without a step
  t_joy,            // joystick poll
  about_status,     // about box: status line cycle
  about_icon,       // about box: bouncing icon
  count
};

// Values are the flag words the sound player's callers were written against.
enum class SoundMode {
  sync = 2,           // returns when the sound has ended
  async = 3,          // returns at once, cuts off what plays
  async_no_stop = 19  // returns at once, dropped while something plays
};

// The program's own modal windows.
enum class Dialog {
  precursor,  // the static picture of an earlier model
  help,       // help and manual viewer
  about,
  input,  // keyboard and joystick settings
};

enum class MsgIcon { none, error, question, exclamation, information };
enum class MsgButtons { ok, yes_no };
enum class MsgResult { ok, yes, no };

struct MessageBox {
  std::string text;
  std::string caption;  // empty: the program's title
  MsgIcon icon = MsgIcon::none;
  MsgButtons buttons = MsgButtons::ok;
  MsgResult default_button = MsgResult::ok;
};

class Host {
 public:
  virtual ~Host() = default;

  // Clocks.
  virtual double monotonic_ms() = 0;
  virtual double seconds_since_midnight() = 0;  // with a fraction
  virtual LocalTime local_time() = 0;
  virtual std::string ampm_designator() = 0;  // the system's text for the current half of the day

  // Events. Handlers of input and timers run only inside these calls (or when
  // the program is idle).
  virtual void do_events() = 0;                  // let pending events run
  virtual void wait_for_event() = 0;             // block until one more event has been handled
  virtual void wait_with_events(double ms) = 0;  // wait, letting events run
  virtual void wait_quiet(double ms) = 0;        // wait, letting none run
  virtual void repaint_now() = 0;                // show the scene as it is, synchronously

  // Named timers. A timer never fires again while its own handler runs: a tick that
  // falls due meanwhile (one, however many fell due) comes as soon as the handler
  // has returned, unless the timer was stopped in between.
  virtual void bind_timer(TimerId id, std::function<void()> handler) = 0;
  virtual void set_timer_interval(TimerId id, int ms) = 0;
  virtual void enable_timer(TimerId id, bool on) = 0;
  virtual bool timer_enabled(TimerId id) = 0;

  // The shared random source: uniform in [0, 1).
  virtual double random() = 0;
  virtual void reseed_from_time() = 0;

  // Sound: path of a file (looked up without regard to case); failures are ignored.
  virtual void play_sound(const std::string& path, SoundMode mode) = 0;

  // Modal dialogs.
  virtual MsgResult message_box(const MessageBox& box) = 0;
  // Empty when cancelled.
  virtual std::string input_box(const std::string& prompt, const std::string& title,
                                const std::string& preset) = 0;

  // Shows one of the program's own windows and returns when it has been closed.
  virtual void show_dialog(Dialog dialog) = 0;
  // A pop-up menu at a point of the main window's client area; returns the index of
  // the line chosen, or -1 when it was dismissed.
  virtual int popup_menu(const std::vector<MenuLine>& lines, int x, int y) = 0;
  // Opens a file or web address with the desktop's opener; failures are ignored.
  virtual void open_document(const std::string& path_or_url) = 0;

  virtual SettingsStore& settings() = 0;

  // The joystick: whether a reader could start, and the first device's state as
  // "X" axis digit, "Y" axis digit, "B" button number (axis digits below 2 mean
  // left or up, above 4 right or down; button 0 none).
  virtual bool joystick_reader() = 0;
  virtual std::string joystick_status() = 0;

  // Environment and files.
  // Where the data files are (the program's own directory, or the data directory of
  // an installed program); ends with '/'.
  virtual std::string program_dir() = 0;
  virtual std::string program_file() = 0;  // the running program's own file
  virtual std::string command_line() = 0;  // the whole argument text
  virtual ScreenInfo screen() = 0;
  // The main window's outer size, with as much of its frame as the desktop has added.
  virtual WindowSize main_window_size() = 0;
  // The path of the regular file in `dir` whose name equals `name` without regard to case.
  virtual std::optional<std::string> find_file(const std::string& dir, const std::string& name) = 0;
  // Reads a file to its end and keeps nothing; false when it cannot be read.
  virtual bool read_file(const std::string& path) = 0;
  // Ends the program at once with an exit status (EXIT_SUCCESS or EXIT_FAILURE);
  // never returns.
  [[noreturn]] virtual void quit(int status) = 0;
};

}  // namespace vz
