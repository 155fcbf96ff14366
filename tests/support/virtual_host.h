// SPDX-License-Identifier: MIT
#pragma once
// A host whose time is virtual: it moves only inside waits and event processing.
// The machine runs on a thread of its own that takes turns with the test, so a
// test can stop at any virtual instant (even deep inside a game loop's pause),
// look at the state, schedule more input and go on. Only one of the two threads
// runs at a time.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/host.h"

namespace vz::test {

class MemoryStore : public SettingsStore {
 public:
  std::string get(const std::string& section, const std::string& key) override;
  bool save_all(std::span<const SettingWrite> writes) override;

  void set(const std::string& section, const std::string& key, const std::string& value) {
    values[{section, key}] = value;
  }
  bool has(const std::string& section, const std::string& key) const {
    return values.count({section, key}) > 0;
  }

  std::map<std::pair<std::string, std::string>, std::string> values;
  std::vector<SettingWrite> write_log;  // every successful write, in order
  bool fail_writes = false;
};

class VirtualHost : public Host {
 public:
  VirtualHost();
  ~VirtualHost() override;

  // --- Set-up -------------------------------------------------------------
  // The local time at the current virtual instant; day counts whole days.
  void set_local_time(int hour, int minute, double second = 0, int day = 0);
  void set_designators(std::string am, std::string pm);
  void set_program_dir(std::string dir);  // a trailing '/' is added
  void set_command_line(std::string text) { command_line_ = std::move(text); }
  void set_screen(ScreenInfo s) { screen_ = s; }
  void seed(std::uint32_t seed) { rng_.seed(seed); }
  // Values that random() returns next, before the seeded generator takes over again.
  void push_random(std::initializer_list<double> values);
  // Sound lengths come from the WAV files found; this overrides one (by file name).
  void set_sound_length(const std::string& file, double ms);
  MemoryStore& store() { return store_; }
  // Settings from another store (a real file) instead of the memory store.
  void use_settings(SettingsStore& store) { settings_ = &store; }

  // --- Running ------------------------------------------------------------
  // Runs `main` on the machine thread at the current instant, then idles there,
  // handling events as they come, like a program's main loop.
  void start(std::function<void()> main);
  // Schedules input (or any code) to run on the machine thread at virtual `t_ms`.
  void at(double t_ms, std::function<void()> fn);
  void after(double dt_ms, std::function<void()> fn) { at(now_ + dt_ms, std::move(fn)); }
  // Lets the machine run until virtual time t_ms (events due at t_ms included).
  void run_until(double t_ms);
  void run_for(double dt_ms) { run_until(now_ + dt_ms); }
  // Runs until `cond` holds after an event (checked on the machine thread), or
  // until limit_ms. True when the condition was met.
  bool run_until(std::function<bool()> cond, double limit_ms);
  // Runs fn on the calling thread, with no turn-taking: its waits pass without a
  // stop, as if the test let the machine run for as long as the call takes (no
  // thread, so fuzz targets can run many machines quickly). False when the program
  // ended itself or the call waited for an event that nothing would bring.
  bool run_inline(const std::function<void()>& fn);
  double now() const { return now_; }
  bool ended() const { return ended_; }  // the program ended itself (quit)
  int exit_status() const { return exit_status_; }

  // --- Dialog script --------------------------------------------------------
  // The next message box must contain `text`; it is answered with `result` after
  // `delay_ms` of virtual time during which events run (a modal dialog's loop).
  void answer_message(std::string text, MsgResult result = MsgResult::ok, double delay_ms = 0);
  void answer_input(std::string prompt, std::string answer, double delay_ms = 0);
  // The next pop-up menu is answered by choosing the item named `name` (mnu_snd...);
  // an empty name dismisses it.
  void choose_menu(std::string name) { menu_choices_.push_back(std::move(name)); }
  // Answer every unscripted message box with its default button instead of failing.
  void accept_unexpected_messages(bool on) { lenient_messages_ = on; }
  // Answers for whatever the script does not answer, for runs driven by random input
  // (they run on the machine thread, in place of the user at the dialog).
  std::function<MsgResult(const MessageBox&)> message_responder;
  std::function<std::string(const std::string& prompt)> input_responder;
  std::function<int(const std::vector<MenuLine>&)> menu_responder;  // a line's index, or -1

  // --- Logs -----------------------------------------------------------------
  struct SoundPlay {
    std::string file;  // the name passed, without directory
    SoundMode mode;
    double at_ms;
    bool played;  // false when dropped or not found
  };
  std::vector<SoundPlay> sounds;
  std::vector<MessageBox> messages;
  std::vector<std::string> input_prompts;
  std::vector<Dialog> dialogs;  // every window of the program's own shown
  struct Popup {
    std::vector<MenuLine> lines;
    int x, y;
  };
  std::vector<Popup> popups;
  std::vector<std::string> opened;  // documents and addresses opened
  // Runs on the machine thread while a window of the program's own is up.
  std::function<void(Dialog)> on_dialog;
  int repaints = 0;
  std::function<void()> on_repaint;  // runs on the machine thread at every repaint_now
  // Runs on the machine thread wherever the real program could paint the screen: at
  // every wait, every processing of events and after every event.
  std::function<void()> on_frame;

  // --- Host ---------------------------------------------------------------
  double monotonic_ms() override { return now_; }
  double seconds_since_midnight() override;
  LocalTime local_time() override;
  std::string ampm_designator() override;
  void do_events() override;
  void wait_for_event() override;
  void wait_with_events(double ms) override;
  void wait_quiet(double ms) override;
  void repaint_now() override;
  void bind_timer(TimerId id, std::function<void()> handler) override;
  void set_timer_interval(TimerId id, int ms) override;
  void enable_timer(TimerId id, bool on) override;
  bool timer_enabled(TimerId id) override;
  double random() override;
  void reseed_from_time() override;
  void play_sound(const std::string& path, SoundMode mode) override;
  MsgResult message_box(const MessageBox& box) override;
  std::string input_box(const std::string& prompt, const std::string& title,
                        const std::string& preset) override;
  void show_dialog(Dialog dialog) override;
  int popup_menu(const std::vector<MenuLine>& lines, int x, int y) override;
  void open_document(const std::string& path_or_url) override;
  bool joystick_reader() override;
  std::string joystick_status() override;
  SettingsStore& settings() override { return *settings_; }
  std::string program_dir() override { return program_dir_; }
  std::string program_file() override { return program_dir_ + "LK-Zolt"; }
  std::string command_line() override { return command_line_; }
  ScreenInfo screen() override { return screen_; }
  WindowSize main_window_size() override { return window_size; }
  std::optional<std::string> find_file(const std::string& dir, const std::string& name) override;
  bool read_file(const std::string& path) override;
  [[noreturn]] void quit(int status) override;

  // Names of files that cannot be read (no permission, a bad disk), without regard to case.
  std::vector<std::string> unreadable;
  bool has_joystick_reader = true;
  std::string joystick = "X3Y3B0";  // the state the joystick reports
  // A captioned window: the client area with a frame and a title bar around it.
  WindowSize window_size{470, 366};
  // Every wait lasts this much longer than asked, as on a busy machine.
  double wait_overshoot_ms = 0;

 private:
  struct Scheduled {
    double t;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  struct Timer {
    std::function<void()> handler;
    int interval = 0;
    bool enabled = false;
    bool running = false;
    bool pending = false;  // fell due while its handler ran
    double next = 0;
    std::uint64_t seq = 0;
  };
  struct Stop {};   // unwinds the machine thread when the test ends
  struct Ended {};  // unwinds it when the program quits
  struct Stuck {};  // unwinds an inline run that waits for an event forever

  // Machine thread.
  bool next_due(double* t) const;
  void run_next();
  void advance(double until, bool events);
  void park();
  void after_event();
  void arm(Timer& t);
  double sound_length(const std::string& path);

  // Test thread.
  void hand_to_machine();

  double now_ = 0;
  double local_base_s_ = 0;  // local seconds (from day 0 midnight) at virtual 0
  std::string am_ = "AM", pm_ = "PM";
  std::string program_dir_ = "/nonexistent/";
  std::string command_line_;
  ScreenInfo screen_{1024, 768, 16, 96};
  std::mt19937 rng_{12345};
  std::deque<double> forced_random_;
  std::map<std::string, double> sound_lengths_;
  double sound_busy_until_ = 0;
  MemoryStore store_;
  SettingsStore* settings_ = &store_;

  std::vector<Scheduled> queue_;
  Timer timers_[static_cast<int>(TimerId::count)];
  std::uint64_t seq_ = 0;

  struct ScriptedAnswer {
    std::string text;
    MsgResult result;
    std::string input;
    double delay_ms;
  };
  std::deque<ScriptedAnswer> message_answers_, input_answers_;
  bool lenient_messages_ = false;
  std::deque<std::string> menu_choices_;

  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool machine_turn_ = false;
  bool stopping_ = false;
  bool finished_ = false;
  bool ended_ = false;
  bool inline_ = false;
  int exit_status_ = -1;
  double deadline_ = 0;
  std::function<bool()> stop_when_;
};

}  // namespace vz::test
