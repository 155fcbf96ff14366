// SPDX-License-Identifier: MIT
#pragma once
// Presses keys through the X server, as a keyboard does (XTEST), and times each press
// from its key event to the first frame the X server holds that shows the stretcher
// at its new place (DAMAGE, then the pixels of that place). Both ends are the X
// server's own time stamps, so how late this thread runs does not count.

#include <xcb/xcb.h>

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vz::bench {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class KeyToScreen {
 public:
  // `places[1..3]`: the stretcher's three places in the window.
  KeyToScreen(xcb_window_t window, const std::array<PixelRect, 4>& places);
  ~KeyToScreen();
  KeyToScreen(const KeyToScreen&) = delete;
  KeyToScreen& operator=(const KeyToScreen&) = delete;

  // Whether the X server offers what it needs (or why not).
  const std::string& failure() const { return failure_; }
  // Gives the window the keyboard, and learns how the stretcher's places look with
  // and without it (it stands at `at` now).
  void calibrate(int at);
  // Presses and releases `keycode`; the stretcher is to show at `place` then.
  void press(xcb_keycode_t keycode, int place);
  // A press whose frame has not come yet (one that moved nothing is given up).
  bool waiting();
  // Ends the listening thread; its own CPU time is known from then on.
  void stop();
  std::vector<double> latencies_ms();
  int given_up();
  double thread_cpu_ms() const { return thread_cpu_ms_; }

 private:
  struct Pending {
    int place;
    double sent_ms;                       // monotonic, for giving up
    std::optional<std::uint32_t> key_at;  // the key event's server time
  };
  void run();
  void on_event(xcb_generic_event_t* ev);
  int dark_pixels(const PixelRect& r);
  void give_up_stale();

  xcb_connection_t* conn_ = nullptr;
  xcb_window_t window_;
  std::array<PixelRect, 4> places_;
  std::string failure_;
  std::uint8_t damage_event_ = 0;
  int stop_pipe_[2] = {-1, -1};
  int shown_above_ = 0;  // dark pixels of a place with the stretcher: more than this
  std::mutex mutex_;
  std::optional<Pending> pending_;
  std::vector<double> latencies_;
  int given_up_ = 0;
  double thread_cpu_ms_ = 0;
  std::thread thread_;
};

}  // namespace vz::bench
