// SPDX-License-Identifier: MIT
#pragma once
// The real host: Qt for windows, dialogs, timers and the event loop; the INI
// store for settings; SDL for sound.

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/host.h"
#include "posix/ini_store.h"

namespace vz {

class SoundPlayer;
class JoystickReader;

// The settings file as the program uses it: a write that fails is logged, and a
// file that cannot be read is reported once.
class LoggedStore : public SettingsStore {
 public:
  explicit LoggedStore(IniStore& store) : store_(store) {}
  std::string get(const std::string& section, const std::string& key) override;
  bool save_all(std::span<const SettingWrite> writes) override;
  void transaction(const std::function<void()>& update) override { store_.transaction(update); }

 private:
  // True when the file could not be read (a failed write then says nothing more).
  bool report_unreadable();

  IniStore& store_;
  bool unreadable_reported_ = false;
};

class QtHost : public Host {
 public:
  explicit QtHost(QStringList arguments);
  ~QtHost() override;

  // The window that owns dialogs and is repainted by repaint_now().
  void set_main_window(QWidget* w) { window_ = w; }
  // Brings the window up to date with the machine's state; run whenever the
  // machine lets events run or returns to the event loop.
  void set_view_sync(std::function<void()> sync) { sync_ = std::move(sync); }
  void sync_view();
  // The program's own windows while they are open: brought up to date with the
  // main window and repainted with it by repaint_now(). add_window returns the
  // key that removes it.
  int add_window(QWidget* w, std::function<void()> sync);
  void remove_window(int key);
  SoundPlayer& sound_player() { return *player_; }
  // Shows the program's own windows.
  void set_dialog_runner(std::function<void(Dialog)> run) { run_dialog_ = std::move(run); }
  // Told the requested and the actual length of every wait that lets events run
  // (for measuring the pace).
  void set_wait_observer(std::function<void(double requested_ms, double actual_ms)> observe) {
    observe_wait_ = std::move(observe);
  }

  double monotonic_ms() override;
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
  SettingsStore& settings() override { return logged_store_; }
  std::string program_dir() override;
  std::string program_file() override;
  std::string command_line() override;
  ScreenInfo screen() override;
  WindowSize main_window_size() override;
  std::optional<std::string> find_file(const std::string& dir, const std::string& name) override;
  bool read_file(const std::string& path) override;
  [[noreturn]] void quit(int status) override;

 private:
  struct Timer {
    QTimer* qt = nullptr;
    std::function<void()> handler;
    int interval = 0;  // as the program asked
    bool running = false;
    bool pending = false;  // fell due while its handler ran
  };
  Timer& timer(TimerId id) { return timers_[static_cast<int>(id)]; }
  QWidget* dialog_parent() const;
  JoystickReader& reader();
  // Paces the joystick poll by the reader's state; true when it stayed at rest
  // (the poll then did nothing).
  bool pace_joystick_poll();

  QStringList arguments_;
  QPointer<QWidget> window_;
  std::function<void()> sync_;
  struct OpenWindow {
    int key;
    QPointer<QWidget> widget;
    std::function<void()> sync;
  };
  std::vector<OpenWindow> windows_;
  int next_window_key_ = 0;
  std::function<void(Dialog)> run_dialog_;
  std::function<void(double, double)> observe_wait_;
  std::array<Timer, static_cast<int>(TimerId::count)> timers_;
  std::mt19937 rng_;
  IniStore store_;
  LoggedStore logged_store_{store_};
  std::unique_ptr<SoundPlayer> player_;
  QTimer* audio_idle_ = nullptr;
  QTimer* audio_start_ = nullptr;
  std::unique_ptr<JoystickReader> joystick_;  // started when first asked for
};

}  // namespace vz
