// SPDX-License-Identifier: MIT
// Measures the real host: how closely the game's pauses keep time, CPU use while
// playing and in clock mode (also with the joystick poll on), time to the first
// frame and peak memory. Run it through bench/run.sh, which gives it an X server.

#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/machine.h"
#include "first_frame.h"
#include "input/input.h"
#include "input/mouse.h"
#include "key_to_screen.h"
#include "platform/device_view.h"
#include "platform/program.h"
#include "platform/qt_host.h"
#include "platform/sound_player.h"
#include "posix/clock.h"
#include "shell/shell.h"

namespace {

using vz::monotonic_now_ms;

constexpr double kClockTicks = 1000.0 / 988;  // the clock timer's own ticks a second

double cpu_ms(int who) {
  rusage u{};
  getrusage(who, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The whole process's CPU time over a stretch of wall time.
struct Span {
  double cpu0 = cpu_ms(RUSAGE_SELF);
  double wall0 = monotonic_now_ms();
  double cpu() const { return cpu_ms(RUSAGE_SELF) - cpu0; }
  double wall() const { return monotonic_now_ms() - wall0; }
};

// Each thread's voluntary context switches: how often it went to sleep, and so
// was woken, whatever the machine's load.
std::map<int, std::pair<std::string, long>> thread_sleeps() {
  std::map<int, std::pair<std::string, long>> out;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string key, name;
    long sleeps = 0;
    for (std::string line; std::getline(status, line);) {
      std::istringstream in(line);
      in >> key;
      if (key == "Name:") std::getline(in >> std::ws, name);
      if (key == "voluntary_ctxt_switches:") in >> sleeps;
    }
    out[std::stoi(task.path().filename().string())] = {name, sleeps};
  }
  return out;
}

// Wake-ups per second over a stretch: the main thread's, and every other thread's
// that woke at all.
struct Wakes {
  double main = 0, others = 0;
  std::string who;  // the other threads that woke, by name
};

struct WakeSpan {
  std::map<int, std::pair<std::string, long>> before = thread_sleeps();
  double wall0 = monotonic_now_ms();

  Wakes result() const {
    const auto after = thread_sleeps();
    const double seconds = (monotonic_now_ms() - wall0) / 1000;
    Wakes w;
    for (const auto& [tid, now] : after) {
      const auto was = before.find(tid);
      const double rate =
          static_cast<double>(now.second - (was == before.end() ? 0 : was->second.second)) /
          seconds;
      if (tid == getpid()) {
        w.main = rate;
      } else if (rate > 0) {
        w.others += rate;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%s %.2f/s", w.who.empty() ? "" : ", ", now.first.c_str(),
                      rate);
        w.who += buf;
      }
    }
    // A thread that ended meanwhile woke at least to end.
    for (const auto& [tid, was] : before) {
      if (after.contains(tid)) continue;
      w.others += 1 / seconds;
      w.who += (w.who.empty() ? "" : ", ") + was.first + " ended";
    }
    return w;
  }
};

double percent(double cpu, double wall) {
  return wall > 0 ? 100 * cpu / wall : 0;
}

struct Summary {
  double median = 0, p95 = 0, p99 = 0, max = 0;
  std::size_t n = 0;
};

Summary summarize(std::vector<double> v) {
  Summary s;
  s.n = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  const auto rank = [&v](double p) {
    return v[static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1];
  };
  s.median = v[v.size() / 2];
  s.p95 = rank(0.95);
  s.p99 = rank(0.99);
  s.max = v.back();
  return s;
}

// The one-minute load average of the machine.
double load_average() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

std::string lower_file_name(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// What the sound server's probe heard (its lines: see tests/tools/sound_probe.cpp).
struct Heard {
  std::string name;
  double start = 0, length = 0, expected = 0;
  int gaps = 0;
  double longest_gap = 0;
  bool whole = false;
};

std::vector<Heard> read_heard(const std::string& path) {
  std::vector<Heard> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    Heard h;
    double hz = 0;
    std::string end;
    if (f >> h.name >> h.start >> h.length >> h.expected >> hz >> h.gaps >> h.longest_gap >> end) {
      h.whole = end == "whole";
      out.push_back(h);
    }
  }
  return out;
}

struct SoundTimes {
  Summary delay;  // from the play call to the sound's start at the server, ms
  int played = 0, unheard = 0, broken = 0;
  double longest_gap = 0;
};

// Matches each sound played (file, moment) with the one the probe heard next.
SoundTimes match_sounds(const std::vector<std::pair<std::string, double>>& plays,
                        const std::vector<Heard>& heard) {
  SoundTimes t;
  std::vector<double> delays;
  std::size_t j = 0;
  for (std::size_t k = 0; k < plays.size(); ++k) {
    const auto& [name, at] = plays[k];
    ++t.played;
    while (j < heard.size() && heard[j].start < at - 10) ++j;
    if (j == heard.size() || heard[j].name != name || heard[j].start > at + 200) {
      ++t.unheard;
      continue;
    }
    const Heard& h = heard[j++];
    delays.push_back(h.start - at);
    // A sound cut short by the next one is whole as far as it went.
    const bool cut_by_next = k + 1 < plays.size() && plays[k + 1].second < h.start + h.expected;
    if (h.gaps > 0 || (!h.whole && !cut_by_next)) {
      ++t.broken;
      t.longest_gap = std::max({t.longest_gap, h.longest_gap, h.whole ? 0 : h.expected - h.length});
    }
  }
  t.delay = summarize(delays);
  return t;
}

// Lets events run for a while, as the idle program does.
void run_events(double ms) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

void run_events_until(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Sleeps the lengths of the game's pauses with a plain absolute clock_nanosleep
// on a thread of its own, while the game runs, for comparison.
class PlainSleeper {
 public:
  PlainSleeper() : thread_([this] { run(); }) {}
  ~PlainSleeper() { finish(); }
  PlainSleeper(const PlainSleeper&) = delete;
  PlainSleeper& operator=(const PlainSleeper&) = delete;

  void add(double ms) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(ms);
    wake_.notify_one();
  }
  // Sleeps what is still queued, then stops.
  void finish() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
      wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }
  const std::vector<double>& overshoots() const { return overshoots_; }
  double cpu() const { return cpu_ms_; }

 private:
  void run() {
    for (;;) {
      double ms = 0;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return done_ || !queue_.empty(); });
        if (queue_.empty()) break;
        ms = queue_.front();
        queue_.pop_front();
      }
      const double deadline = monotonic_now_ms() + ms;
      vz::sleep_until_ms(deadline);
      overshoots_.push_back(monotonic_now_ms() - deadline);
    }
    cpu_ms_ = cpu_ms(RUSAGE_THREAD);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<double> queue_;
  bool done_ = false;
  std::vector<double> overshoots_;
  double cpu_ms_ = 0;
  std::thread thread_;
};

struct Need {
  int place = 0;         // 0: no jumper on his way
  int phases = INT_MAX;  // the game's phases until he gets there
};

// The stretcher place the game needs next: a jumper hanging at a catch point
// first, else the one fewest steps from his next catch point (on a tie, the one
// whose phase comes first in the cycle).
Need place_needed(const vz::EngineState& e) {
  struct Catch {
    int pos, place, phase;
  };
  static constexpr Catch kCatches[] = {{4, 1, 1}, {12, 2, 3}, {18, 3, 2}};
  Need need;
  for (int k = 1; k <= 21; ++k) {
    const int state = e.tipo_state[k];
    if (state == 0) continue;
    for (const Catch& c : kCatches) {
      if (c.pos < k || (c.pos == k && state != 1)) continue;
      const int cost = c.pos == k ? -1 : (c.pos - k) * 3 + c.phase;
      if (cost < need.phases) need = {c.place, cost};
      break;
    }
  }
  return need;
}

// One of SDL's calls. The program loads SDL when it first uses it (the joystick reader
// has, when these are called); the benchmark, started like the program, links none of it.
template <typename F>
F sdl_call(const char* name) {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  return sdl ? reinterpret_cast<F>(dlsym(sdl, name)) : nullptr;
}
#define VZ_SDL_CALL(name) sdl_call<decltype(&::name)>(#name)

void line(const char* measure, const std::string& value, const char* target, const char* verdict) {
  std::printf("| %s | %s | %s | %s |\n", measure, value.c_str(), target, verdict);
}

const char* verdict(bool met) {
  return met ? "met" : "MISSED";
}

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return std::string(buf);
}

struct Results {
  // Medians over rounds of starting the program and the minimal window, from run.sh:
  // first frames, and peak sizes 5 s after the start.
  double first_frame_ms = -1, anchor_ms = -1;
  double start_rss_kb = -1, anchor_rss_kb = -1;
  int first_frame_rounds = 0;
  double clock_cpu = 0;
  Wakes clock_wakes;
  double joystick_cpu = 0;
  Wakes joystick_wakes;
  bool joystick_seen = false;
  double poll_us = 0;  // one poll's own work
  double bare_precise_cpu = 0, bare_coarse_cpu = 0, bare_thread_cpu = 0;
  double play_seconds = 0;
  double play_cpu = 0;
  int score = 0, lives = 0;
  Summary pauses, plain;
  double spin_cpu_over_play = 0;
  long peak_rss_kb = 0;
  // The latency stretch: Game A steered through the X server's keyboard.
  std::string heard_file;  // where the probe writes what the sound server played
  std::string key_failure;
  Summary key_to_screen;
  int key_given_up = 0;
  SoundTimes sound;
  double latency_seconds = 0;
  double load_first = -1, load_last = -1;
};

class Bench {
 public:
  Bench(vz::Program& program, double seconds, Results given)
      : m_(program.machine()),
        host_(program.host()),
        window_(program.window()),
        s_(seconds),
        r_(std::move(given)) {}

  void run(bool latency_only) {
    r_.load_first = load_average();
    vz::box_Click(m_);
    host_.sync_view();
    run_events(1000);
    if (!latency_only) {
      clock_mode();
      clock_mode_with_joystick();
      wakeup_costs();
      play();
    }
    latency();
    r_.load_last = load_average();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    r_.peak_rss_kb = u.ru_maxrss;
    if (latency_only) {
      report_latency();
    } else {
      report();
    }
  }

 private:
  void clock_mode() {
    // Audio closes a few seconds after start-up: the stretch starts after that.
    run_events(4000);
    const Span span;
    const WakeSpan wakes;
    run_events(s_ * 1000);
    r_.clock_cpu = percent(span.cpu(), span.wall());
    r_.clock_wakes = wakes.result();
  }

  void clock_mode_with_joystick() {
    host_.joystick_reader();  // starts SDL's joystick subsystem
    const int index =
        VZ_SDL_CALL(SDL_JoystickAttachVirtual)(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_Joystick* device = index >= 0 ? VZ_SDL_CALL(SDL_JoystickOpen)(index) : nullptr;
    m_.input.use_joystick = 1;
    m_.input.joy_map = {0, 2, 2, 0, 1, 1, 0, 0, 0};
    host_.enable_timer(vz::TimerId::t_joy, true);
    if (device) {
      // The poll reads the device: a push shows in the status it took.
      VZ_SDL_CALL(SDL_JoystickSetVirtualAxis)(device, 0, SDL_JOYSTICK_AXIS_MIN);
      run_events(50);
      r_.joystick_seen = m_.input.joy_status == "X0Y3B0";
      VZ_SDL_CALL(SDL_JoystickSetVirtualAxis)(device, 0, 0);
    }
    run_events(1000);
    poll_work();
    const Span span;
    const WakeSpan wakes;
    run_events(s_ * 1000);
    r_.joystick_cpu = percent(span.cpu(), span.wall());
    r_.joystick_wakes = wakes.result();
    host_.enable_timer(vz::TimerId::t_joy, false);
    m_.input.use_joystick = 0;
    if (device) {
      const SDL_JoystickID id = VZ_SDL_CALL(SDL_JoystickInstanceID)(device);
      for (int i = 0; i < VZ_SDL_CALL(SDL_NumJoysticks)(); ++i) {
        if (VZ_SDL_CALL(SDL_JoystickGetDeviceInstanceID)(i) == id)
          VZ_SDL_CALL(SDL_JoystickDetachVirtual)(i);
      }
      VZ_SDL_CALL(SDL_JoystickClose)(device);
    }
  }

  // What waking up every millisecond costs by itself: a 1 ms QTimer with nothing
  // to do, and a plain thread sleeping to the next millisecond.
  void wakeup_costs() {
    const double ms = s_ * 1000 / 6;
    for (const Qt::TimerType type : {Qt::PreciseTimer, Qt::CoarseTimer}) {
      QTimer timer;
      timer.setTimerType(type);
      QObject::connect(&timer, &QTimer::timeout, [] {});
      timer.start(1);
      const Span span;
      run_events(ms);
      (type == Qt::PreciseTimer ? r_.bare_precise_cpu : r_.bare_coarse_cpu) =
          percent(span.cpu(), span.wall());
    }
    std::thread sleeper([&] {
      const double start = monotonic_now_ms();
      for (double next = start + 1; next < start + ms; next += 1) vz::sleep_until_ms(next);
      r_.bare_thread_cpu = percent(cpu_ms(RUSAGE_THREAD), monotonic_now_ms() - start);
    });
    sleeper.join();
  }

  // One poll's own work on the user-interface thread, as the timer runs it.
  void poll_work() {
    constexpr int kPolls = 20000;
    const double start = monotonic_now_ms();
    for (int i = 0; i < kPolls; ++i) {
      vz::t_joy_Timer(m_);
      host_.sync_view();
    }
    r_.poll_us = (monotonic_now_ms() - start) * 1000 / kPolls;
  }

  void steer() {
    const vz::EngineState& e = m_.engine;
    if (e.game_mode == 0) return;
    const int want = place_needed(e).place;
    if (want == 0 || want == e.cami_pos) return;
    const vz::DeviceButton b = want < e.cami_pos ? vz::DeviceButton::left : vz::DeviceButton::right;
    vz::device_mouse_down(m_, b, 0);
    vz::device_mouse_up(m_, b, 0);
    host_.sync_view();
  }

  void press(vz::DeviceButton b) {
    vz::device_mouse_down(m_, b, 0);
    host_.sync_view();
  }

  void release(vz::DeviceButton b) {
    vz::device_mouse_up(m_, b, 0);
    host_.sync_view();
  }

  // Game A: GAME A pressed, then let go (the game runs inside the release), with
  // `steer` run every 30 ms. `begun` runs as it starts; `done` once it has run for
  // `seconds` (ACL then ends it) or is over, whichever comes first.
  void game(double seconds, const std::function<void()>& steer, const std::function<void()>& begun,
            const std::function<void()>& done) {
    bool over = false, finished = false;
    const auto finish = [&] {
      if (!finished) done();
      finished = true;
    };
    QTimer player;
    player.setTimerType(Qt::PreciseTimer);
    QObject::connect(&player, &QTimer::timeout, steer);
    player.start(30);

    QTimer stop;  // ends the game with ACL once the time is up
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stop, &QTimer::timeout, [&] {
      finish();
      // ACL asks whether to reset the extended tables too: no.
      QTimer::singleShot(100, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
      press(vz::DeviceButton::acl);
      release(vz::DeviceButton::acl);
      vz::device_click(m_, vz::DeviceButton::acl);
      host_.sync_view();
    });

    QTimer start;
    start.setTimerType(Qt::PreciseTimer);
    QObject::connect(&start, &QTimer::timeout, [&] {
      if (m_.engine.game_a_down == 0) {
        press(vz::DeviceButton::game_a);
        return;
      }
      start.stop();
      begun();
      stop.start(static_cast<int>(seconds * 1000));
      release(vz::DeviceButton::game_a);
      over = true;
    });
    start.start(100);
    run_events_until([&] { return over; });
    player.stop();
    finish();
  }

  void play() {
    PlainSleeper plain;
    std::vector<double> overshoots;
    double pause_total = 0;
    bool recording = false;
    Span span;
    host_.set_wait_observer([&](double requested, double actual) {
      // The game's own pauses are of step_ms, 100 to 200 ms; the longer ones are
      // the miss and bonus holds.
      if (!recording || requested > 200) return;
      overshoots.push_back(actual - requested);
      pause_total += requested;
      plain.add(requested);
    });
    game(
        s_, [this] { steer(); },
        [&] {
          span = Span{};
          recording = true;
        },
        [&] {
          recording = false;
          r_.play_seconds = span.wall() / 1000;
          r_.play_cpu = span.cpu();
          r_.score = m_.engine.score;
          r_.lives = m_.engine.lives;
        });
    host_.set_wait_observer(nullptr);
    plain.finish();
    r_.play_cpu = percent(r_.play_cpu - plain.cpu(), r_.play_seconds * 1000);
    r_.pauses = summarize(overshoots);
    r_.plain = summarize(plain.overshoots());

    // The same pauses as a busy wait, for contrast.
    const Span spin;
    const double until = monotonic_now_ms() + pause_total;
    while (monotonic_now_ms() < until) {
    }
    r_.spin_cpu_over_play = percent(spin.cpu(), r_.play_seconds * 1000);
  }

  // The stretcher's places in the window's pixels.
  std::array<vz::bench::PixelRect, 4> stretcher_places() {
    std::array<vz::bench::PixelRect, 4> places{};
    const qreal dpr = window_.devicePixelRatioF();
    for (int k = 1; k <= 3; ++k) {
      const vz::Rect& r = m_.scene.cami[k].rect;
      const QPoint at = window_.device()->mapTo(&window_, QPoint(r.x, r.y));
      places[k] = {static_cast<int>(at.x() * dpr), static_cast<int>(at.y() * dpr),
                   static_cast<int>(r.w * dpr), static_cast<int>(r.h * dpr)};
    }
    return places;
  }

  // Game A steered through the X server's keyboard while the sound server's probe
  // listens: from a key to the frame that shows its move, and from a sound's start
  // to the server.
  void latency() {
    constexpr xcb_keycode_t kLeftKey = 24, kRightKey = 33;  // Q and P
    std::vector<std::pair<std::string, double>> plays;
    bool playing = false;
    host_.sound_player().set_play_observer([&](const std::string& path, double at) {
      if (playing) plays.emplace_back(lower_file_name(path), at);
    });
    vz::bench::KeyToScreen keys(static_cast<xcb_window_t>(window_.winId()), stretcher_places());
    r_.key_failure = keys.failure();
    bool calibrated = false;
    double next_aside = 0;
    const auto steer_by_key = [&] {
      const vz::EngineState& e = m_.engine;
      if (!r_.key_failure.empty() || e.game_mode == 0) return;
      if (!calibrated) {  // the stretcher has been drawn at its first place by now
        keys.calibrate(e.cami_pos);
        calibrated = true;
        return;
      }
      if (keys.waiting()) return;
      const Need need = place_needed(e);
      int want = need.place;
      if (want == 0 || (want == e.cami_pos && need.phases >= 6)) {
        // Nobody to catch soon: a step aside and back, as a player fidgets, for more
        // presses to time.
        if (monotonic_now_ms() < next_aside) return;
        next_aside = monotonic_now_ms() + 250;
        want = e.cami_pos == 3 ? 2 : e.cami_pos + 1;
      }
      if (want == e.cami_pos) return;
      const bool left = want < e.cami_pos;
      keys.press(left ? kLeftKey : kRightKey, e.cami_pos + (left ? -1 : 1));
    };
    Span span;
    game(
        s_, steer_by_key,
        [&] {
          span = Span{};
          playing = true;
        },
        [&] {
          playing = false;
          r_.latency_seconds = span.wall() / 1000;
        });
    host_.sound_player().set_play_observer(nullptr);
    keys.stop();
    r_.key_to_screen = summarize(keys.latencies_ms());
    r_.key_given_up = keys.given_up();
    if (r_.heard_file.empty()) return;
    run_events(3000);  // the probe tells of a sound once it has ended
    r_.sound = match_sounds(plays, read_heard(r_.heard_file));
  }

  void report() const {
    const Results& r = r_;
    std::printf("Game A: %.1f s scripted, score %d, lives %d; %zu pauses of step_ms.\n",
                r.play_seconds, r.score, r.lives, r.pauses.n);
    std::printf(
        "Pause overshoot (ms): game median %.3f p99 %.3f max %.3f; "
        "plain clock_nanosleep median %.3f p99 %.3f max %.3f.\n",
        r.pauses.median, r.pauses.p99, r.pauses.max, r.plain.median, r.plain.p99, r.plain.max);
    std::printf(
        "Waking every 1 ms with nothing to do: QTimer %.2f %% (precise), %.2f %% (coarse), "
        "plain thread %.2f %% of a core; one poll's own work %.1f us.\n",
        r.bare_precise_cpu, r.bare_coarse_cpu, r.bare_thread_cpu, r.poll_us);
    std::printf(
        "Clock mode, wake-ups a second: main thread %.2f (the clock ticks %.2f); others "
        "%.2f%s%s%s.\n",
        r.clock_wakes.main, kClockTicks, r.clock_wakes.others,
        r.clock_wakes.who.empty() ? "" : " (", r.clock_wakes.who.c_str(),
        r.clock_wakes.who.empty() ? "" : ")");
    std::printf(
        "Joystick poll on, at rest, wake-ups a second: main thread %.2f; others %.2f%s%s%s.\n",
        r.joystick_wakes.main, r.joystick_wakes.others, r.joystick_wakes.who.empty() ? "" : " (",
        r.joystick_wakes.who.c_str(), r.joystick_wakes.who.empty() ? "" : ")");
    if (r.first_frame_rounds > 0) {
      std::printf(
          "Starts, median of %d each: first frame %.1f ms, peak size 5 s after start %.1f MB; "
          "minimal Qt window %.1f ms, %.1f MB.\n",
          r.first_frame_rounds, r.first_frame_ms, r.start_rss_kb / 1024, r.anchor_ms,
          r.anchor_rss_kb / 1024);
    }
    report_latency_text();
    std::printf("\n| Measure | Value | Target | |\n|---|---|---|---|\n");
    line("Game pause overshoot, median", fmt("%.2f ms", r.pauses.median), "<= 0.3 ms",
         verdict(r.pauses.median <= 0.3));
    line("Game pause overshoot, p99",
         fmt("%.2f ms", r.pauses.p99) + fmt(" (plain sleep %.2f ms)", r.plain.p99),
         "<= 1.2 x plain sleep p99", verdict(r.pauses.p99 <= 1.2 * r.plain.p99));
    line("Game pause overshoot, max",
         fmt("%.2f ms", r.pauses.max) + fmt(" (plain sleep %.2f ms)", r.plain.max), "", "");
    line("CPU while playing", fmt("%.2f %% of a core", r.play_cpu), "<= 2 %",
         verdict(r.play_cpu <= 2));
    line("CPU if the pauses were a busy wait", fmt("%.0f %% of a core", r.spin_cpu_over_play), "",
         "");
    line("CPU in clock mode", fmt("%.2f %% of a core", r.clock_cpu), "<= 0.2 %",
         verdict(r.clock_cpu <= 0.2));
    line("Main thread wake-ups in clock mode, beyond the clock's ticks",
         fmt("%.2f /s", r.clock_wakes.main - kClockTicks), "<= 2 /s",
         verdict(r.clock_wakes.main - kClockTicks <= 2));
    line("Other threads' wake-ups in clock mode", fmt("%.2f /s", r.clock_wakes.others), "0",
         verdict(r.clock_wakes.others == 0));
    line("CPU in clock mode, joystick poll on, stick at rest",
         fmt("%.2f %% of a core", r.joystick_cpu) + (r.joystick_seen ? "" : " (device NOT read)"),
         "<= 0.6 %", verdict(r.joystick_cpu <= 0.6 && r.joystick_seen));
    if (r.first_frame_rounds > 0) {
      const double frames = r.first_frame_ms / r.anchor_ms;
      line("First frame after process start, to a minimal Qt window's",
           fmt("%.2f x", frames) + fmt(" (%.0f ms", r.first_frame_ms) +
               fmt(" against %.0f ms)", r.anchor_ms),
           "<= 1.2 x", verdict(frames <= 1.2));
      const double sizes = r.start_rss_kb / r.anchor_rss_kb;
      line("Peak RSS 5 s after start, to a minimal Qt window's",
           fmt("%.2f x", sizes) + fmt(" (%.1f MB", r.start_rss_kb / 1024) +
               fmt(" against %.1f MB)", r.anchor_rss_kb / 1024),
           "<= 1.4 x", verdict(sizes <= 1.4));
    }
    latency_lines();
    line("Peak RSS over the long run", fmt("%.1f MB", r.peak_rss_kb / 1024.0), "<= 60 MB",
         verdict(r.peak_rss_kb <= 60 * 1024));
    std::fflush(stdout);
  }

  void report_latency() const {
    report_latency_text();
    std::printf("\n| Measure | Value | Target | |\n|---|---|---|---|\n");
    latency_lines();
    std::fflush(stdout);
  }

  void report_latency_text() const {
    const Results& r = r_;
    std::printf("Load average (1 min): %.2f as the run began, %.2f as it ended.\n", r.load_first,
                r.load_last);
    if (!r.key_failure.empty())
      std::printf("Key to screen: NOT measured: %s.\n", r.key_failure.c_str());
    std::printf(
        "Key to screen (%.0f s of Game A steered by X key events): %zu presses, median %.0f ms, "
        "p95 %.0f ms, max %.0f ms; %d presses moved nothing (a sound held the stretcher).\n",
        r.latency_seconds, r.key_to_screen.n, r.key_to_screen.median, r.key_to_screen.p95,
        r.key_to_screen.max, r.key_given_up);
    if (r.heard_file.empty()) {
      std::printf("Sound start to server: NOT measured (no sound server's probe).\n");
      return;
    }
    const SoundTimes& t = r.sound;
    std::printf(
        "Sound start to server (the same game): %d sounds, median %.1f ms, p95 %.1f ms, max %.1f "
        "ms; %d not heard; %d broke up (longest gap %.1f ms).\n",
        t.played, t.delay.median, t.delay.p95, t.delay.max, t.unheard, t.broken, t.longest_gap);
  }

  void latency_lines() const {
    const Results& r = r_;
    const Summary& k = r.key_to_screen;
    const bool keys = r.key_failure.empty() && k.n > 0;
    line("Key to screen, median", fmt("%.0f ms", k.median), "<= 5 ms",
         verdict(keys && k.median <= 5));
    line("Key to screen, p95", fmt("%.0f ms", k.p95), "<= 16 ms", verdict(keys && k.p95 <= 16));
    if (r.heard_file.empty()) return;
    const SoundTimes& t = r.sound;
    const bool heard = t.delay.n > 0 && t.unheard == 0;
    line("Sound start to server, median", fmt("%.1f ms", t.delay.median), "<= 30 ms",
         verdict(heard && t.delay.median <= 30));
    line("Sound start to server, p95", fmt("%.1f ms", t.delay.p95), "<= 30 ms",
         verdict(heard && t.delay.p95 <= 30));
    line("Sounds broken up", fmt("%.0f", t.broken) + fmt(" of %.0f", t.played), "0",
         verdict(t.played > 0 && t.broken == 0));
  }

  vz::Machine& m_;
  vz::QtHost& host_;
  vz::MainWindow& window_;
  double s_;  // length of each measured stretch, in seconds
  Results r_;
};

}  // namespace

// vz_bench --first-frame: starts as the program does and prints the milliseconds
// from the process's start to its first frame, and its peak size 5 s after its start.
// vz_bench [--seconds N] [--first-frame-ms MS --anchor-ms MS --start-rss-kb KB
// --anchor-rss-kb KB --rounds N]: the long run; run.sh passes the medians of its
// rounds of starts for the report.
int main(int argc, char** argv) {
  const double started = vz::bench::process_start_ms();
  double seconds = 60;
  bool first_frame_only = false, latency_only = false;
  Results given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--first-frame") first_frame_only = true;
    if (arg == "--latency") latency_only = true;
    if (arg == "--heard" && i + 1 < argc) given.heard_file = argv[++i];
    const auto value = [&] { return i + 1 < argc ? std::stod(argv[++i]) : 0.0; };
    if (arg == "--seconds") seconds = value();
    if (arg == "--first-frame-ms") given.first_frame_ms = value();
    if (arg == "--anchor-ms") given.anchor_ms = value();
    if (arg == "--start-rss-kb") given.start_rss_kb = value();
    if (arg == "--anchor-rss-kb") given.anchor_rss_kb = value();
    if (arg == "--rounds") given.first_frame_rounds = static_cast<int>(value());
  }

  // Built as the program itself is.
  vz::Program::prepare_toolkit();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(vz::kTitle));
  vz::Program program(QStringList{QApplication::applicationFilePath()});
  vz::bench::FirstFrame frame;
  program.window().installEventFilter(&frame);
  program.start();
  run_events_until([&] { return frame.at_ms >= 0; });
  if (first_frame_only) {
    vz::bench::report_start(started, frame, vz::bench::kHoldMs);
    return 0;
  }

  Bench bench(program, seconds, given);
  QTimer::singleShot(0, [&] {
    bench.run(latency_only);
    QCoreApplication::exit(0);
  });
  return QApplication::exec();
}
