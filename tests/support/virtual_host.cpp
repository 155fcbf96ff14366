// SPDX-License-Identifier: MIT
#include "tests/support/virtual_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/text.h"
#include "posix/files.h"

namespace vz::test {

namespace fs = std::filesystem;

// --- MemoryStore ------------------------------------------------------------

std::string MemoryStore::get(const std::string& section, const std::string& key) {
  // operator[] would insert the missing key here and make has() report it as present.
  auto it = values.find({section, key});
  return it == values.end() ? std::string() : it->second;
}

// A refused batch leaves both the values and the log untouched. When one batch names a key twice,
// the last value stays and the log keeps both writes.
bool MemoryStore::save_all(std::span<const SettingWrite> writes) {
  if (fail_writes) return false;
  for (const SettingWrite& w : writes) {
    values[{w.section, w.key}] = w.value;
    write_log.push_back(w);
  }
  return true;
}

// --- Set-up -------------------------------------------------------------------

VirtualHost::VirtualHost() = default;

// A started thread is blocked in park() or has finished. Waking it with stopping_ set makes park()
// throw Stop, which unwinds the program's frames so that join() can return.
VirtualHost::~VirtualHost() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lk(mu_);
    stopping_ = true;
    machine_turn_ = true;
    cv_.notify_all();
  }
  thread_.join();
}

void VirtualHost::set_local_time(int hour, int minute, double second, int day) {
  // Stored relative to virtual 0, so later readings only add the clock. Setting 12:00:00 when now_
  // is 5000 stores 43200 - 5 = 43195, and seconds_since_midnight() adds the 5 back.
  local_base_s_ = day * 86400.0 + hour * 3600.0 + minute * 60.0 + second - now_ / 1000.0;
}

void VirtualHost::set_designators(std::string am, std::string pm) {
  am_ = std::move(am);
  pm_ = std::move(pm);
}

void VirtualHost::set_program_dir(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  program_dir_ = std::move(dir);
}

void VirtualHost::push_random(std::initializer_list<double> values) {
  forced_random_.insert(forced_random_.end(), values);
}

void VirtualHost::set_sound_length(const std::string& file, double ms) {
  std::string key = file;
  // sound_length() looks names up in lower case, so the key must be stored that way. The cast
  // matters because tolower is undefined for negative char values.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  sound_lengths_[key] = ms;
}

// --- Turn-taking ----------------------------------------------------------------

void VirtualHost::start(std::function<void()> main) {
  thread_ = std::thread([this, main = std::move(main)] {
    {
      std::unique_lock lk(mu_);
      cv_.wait(lk, [&] { return machine_turn_; });
    }
    try {
      if (!stopping_) {
        main();
        // This loop has no normal exit: the thread leaves it by Stop from the destructor or Ended
        // from quit().
        for (;;) wait_for_event();
      }
    } catch (const Stop&) {
    } catch (const Ended&) {
      ended_ = true;
    }
    // The last hand-over. With finished_ set, hand_to_machine() returns at once from then on
    // instead of waiting for a turn nobody would give back.
    std::unique_lock lk(mu_);
    finished_ = true;
    machine_turn_ = false;
    cv_.notify_all();
  });
  // The deadline is the present, so main runs only up to its first wait that needs time to pass,
  // and start() returns there.
  deadline_ = now_;
  hand_to_machine();
}

void VirtualHost::hand_to_machine() {
  std::unique_lock lk(mu_);
  if (finished_) return;
  machine_turn_ = true;
  cv_.notify_all();
  cv_.wait(lk, [&] { return !machine_turn_; });
}

// Gives the turn to the test and blocks until it comes back. An inline run has no second thread to
// wake it, so it unwinds with Stuck instead.
void VirtualHost::park() {
  if (inline_) throw Stuck{};
  std::unique_lock lk(mu_);
  machine_turn_ = false;
  cv_.notify_all();
  cv_.wait(lk, [&] { return machine_turn_; });
  if (stopping_) throw Stop{};
}

bool VirtualHost::run_inline(const std::function<void()>& fn) {
  inline_ = true;
  // No finite target lies past this deadline, so advance() goes through timed waits without
  // parking.
  deadline_ = std::numeric_limits<double>::infinity();
  bool returned = false;
  try {
    fn();
    returned = true;
  } catch (const Ended&) {
    ended_ = true;
  } catch (const Stuck&) {
  }
  inline_ = false;
  deadline_ = now_;
  return returned;
}

void VirtualHost::run_until(double t_ms) {
  deadline_ = std::max(t_ms, now_);
  if (thread_.joinable()) hand_to_machine();
  // With no machine thread, or after it has finished, nothing else would move the clock to the
  // requested time.
  if (!thread_.joinable() || finished_) now_ = std::max(now_, t_ms);
}

bool VirtualHost::run_until(std::function<bool()> cond, double limit_ms) {
  if (cond()) return true;
  bool met = false;
  // The callable refers to locals of this call, so it must be gone before returning. after_event()
  // clears it when the condition holds, and the reset below covers reaching the limit first.
  stop_when_ = [&] { return met = cond(); };
  run_until(limit_ms);
  stop_when_ = nullptr;
  return met;
}

void VirtualHost::at(double t_ms, std::function<void()> fn) {
  // The number comes from the counter that arm() also uses, which lets run_next() order inputs and
  // timers due at the same instant. A time already past is allowed: the item runs at the current
  // clock.
  queue_.push_back(Scheduled{t_ms, ++seq_, std::move(fn)});
}

// --- Event dispatch (machine thread) ----------------------------------------------

bool VirtualHost::next_due(double* t) const {
  bool any = false;
  auto consider = [&](double when, std::uint64_t) {
    // Testing any first means the caller's *t is never read, and it stays unchanged when nothing
    // is due.
    if (!any || when < *t) *t = when;
    any = true;
  };
  for (const Scheduled& s : queue_) consider(s.t, s.seq);
  for (const Timer& tm : timers_) {
    if (tm.enabled && tm.interval > 0) consider(tm.next, tm.seq);
  }
  return any;
}

void VirtualHost::run_next() {
  // The earliest item; ties go to whichever was scheduled or armed first.
  int best_timer = -1;
  // queue_.size() stands for no input chosen, as -1 does for no timer; at most one of the two
  // holds a real choice.
  std::size_t best_input = queue_.size();
  double best_t = 0;
  std::uint64_t best_seq = 0;
  auto better = [&](double t, std::uint64_t seq) {
    // With an input at t 100 and seq 3 already chosen, a timer due at 100 with seq 2 takes its
    // place; with seq 4 it would not.
    return (best_timer < 0 && best_input == queue_.size()) || t < best_t ||
           (t == best_t && seq < best_seq);
  };
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    if (better(queue_[i].t, queue_[i].seq)) {
      best_input = i;
      best_timer = -1;
      best_t = queue_[i].t;
      best_seq = queue_[i].seq;
    }
  }
  for (int i = 0; i < static_cast<int>(TimerId::count); ++i) {
    const Timer& tm = timers_[i];
    if (tm.enabled && tm.interval > 0 && better(tm.next, tm.seq)) {
      best_timer = i;
      best_input = queue_.size();
      best_t = tm.next;
      best_seq = tm.seq;
    }
  }
  // An overdue item runs at the present time; the clock never goes back to its due time.
  now_ = std::max(now_, best_t);
  if (best_timer >= 0) {
    Timer& tm = timers_[best_timer];
    // Armed before the handler runs, so the interval counts from the firing, not from the
    // handler's end. A 50 ms timer due at 100 but reached at 120 is next due at 170, and the ticks
    // it missed do not pile up.
    arm(tm);
    if (!tm.handler) return;
    if (tm.running) {  // never re-entered: it comes once the handler has returned
      // A flag, not a count: several ticks falling due while the handler waits give one more call.
      tm.pending = true;
      return;
    }
    tm.running = true;
    // A handler can be left by Stop, Ended or Stuck. The flag must drop then too, or later ticks
    // would only be marked pending.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{tm.running};
    do {
      tm.pending = false;
      tm.handler();
    } while (tm.pending);
  } else if (best_input < queue_.size()) {
    // Taken out of the queue before the call, because fn may schedule more input or wait and so
    // run other items, either of which can shift or reallocate queue_.
    std::function<void()> fn = std::move(queue_[best_input].fn);
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(best_input));
    fn();
  }
  after_event();
}

void VirtualHost::after_event() {
  if (on_frame) on_frame();
  if (stop_when_ && stop_when_()) {
    // Cleared before the turn goes back, since the condition refers to locals of run_until() that
    // end when it returns.
    stop_when_ = nullptr;
    park();
  }
}

// Moves the clock to until, stopping at the test's deadline on the way. From 100 to 200 with an
// event at 120 and a deadline of 150, it runs the event at 120, parks at 150, and reaches 200 once
// the deadline allows. An event due exactly at until is left for the next wait or do_events().
void VirtualHost::advance(double until, bool events) {
  for (;;) {
    double next = 0;
    const bool have = events && next_due(&next) && next < until;
    const double target = have ? std::max(next, now_) : until;
    if (target > deadline_) {
      now_ = std::max(now_, deadline_);
      park();
      continue;  // the test may have scheduled something earlier meanwhile
    }
    if (!have) {
      now_ = std::max(now_, until);
      return;
    }
    run_next();
  }
}

// Runs only what is due by now. The clock is read again each round, so if a handler waits, items
// that fell due meanwhile run as well.
void VirtualHost::do_events() {
  if (on_frame) on_frame();
  double next = 0;
  while (next_due(&next) && next <= now_) run_next();
}

void VirtualHost::wait_for_event() {
  double next = 0;
  // Everything is looked up again after each park, because the test may have scheduled input or
  // moved the deadline during its turn.
  while (!next_due(&next) || std::max(next, now_) > deadline_) {
    now_ = std::max(now_, deadline_);
    park();
  }
  run_next();
}

void VirtualHost::wait_with_events(double ms) {
  if (on_frame) on_frame();
  advance(now_ + ms + wait_overshoot_ms, true);
}

// Events falling due meanwhile stay where they are. A timer due after 50 ms of a 100 ms quiet wait
// fires at the next event processing, with the clock already at 100 or later.
void VirtualHost::wait_quiet(double ms) {
  if (on_frame) on_frame();
  advance(now_ + ms + wait_overshoot_ms, false);
}

void VirtualHost::repaint_now() {
  ++repaints;
  if (on_repaint) on_repaint();
}

// --- Timers --------------------------------------------------------------------------

void VirtualHost::arm(Timer& t) {
  t.next = now_ + t.interval;
  t.seq = ++seq_;
}

void VirtualHost::bind_timer(TimerId id, std::function<void()> handler) {
  timers_[static_cast<int>(id)].handler = std::move(handler);
}

void VirtualHost::set_timer_interval(TimerId id, int ms) {
  Timer& t = timers_[static_cast<int>(id)];
  t.interval = ms;
  // A running timer starts its countdown afresh: changed to 30 ms at time 80, it is next due at
  // 110.
  if (t.enabled) arm(t);
}

void VirtualHost::enable_timer(TimerId id, bool on) {
  Timer& t = timers_[static_cast<int>(id)];
  // Enabling a timer that already runs leaves its countdown alone.
  if (on && !t.enabled) arm(t);
  if (!on) t.pending = false;  // a stopped timer's due tick goes with it
  t.enabled = on;
}

bool VirtualHost::timer_enabled(TimerId id) {
  return timers_[static_cast<int>(id)].enabled;
}

// --- Clocks and random ---------------------------------------------------------------

double VirtualHost::seconds_since_midnight() {
  const double local = local_base_s_ + now_ / 1000.0;
  // floor keeps the result in the day for negative times too: 90000 gives 3600, and -3600 gives
  // 82800.
  return local - std::floor(local / 86400.0) * 86400.0;
}

LocalTime VirtualHost::local_time() {
  const int s = static_cast<int>(std::floor(seconds_since_midnight()));
  return LocalTime{s / 3600, s / 60 % 60, s % 60};
}

std::string VirtualHost::ampm_designator() {
  return local_time().hour < 12 ? am_ : pm_;
}

double VirtualHost::random() {
  // Forced values leave the generator untouched, so its sequence continues as if they had not been
  // asked for.
  if (!forced_random_.empty()) {
    const double v = forced_random_.front();
    forced_random_.pop_front();
    return v;
  }
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void VirtualHost::reseed_from_time() {
  rng_.seed(static_cast<std::uint32_t>(seconds_since_midnight() * 1000));
}

// --- Sound ------------------------------------------------------------------------------

double VirtualHost::sound_length(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (auto it = sound_lengths_.find(name); it != sound_lengths_.end()) return it->second;
  return wav_length_ms(path);
}

void VirtualHost::play_sound(const std::string& path, SoundMode mode) {
  const fs::path p(path);
  const auto found = find_file(p.parent_path().string() + "/", p.filename().string());
  const bool busy = now_ < sound_busy_until_;
  // Only async_no_stop yields to a sound still playing; the other modes replace it, and its end
  // time with it.
  const bool plays = found && !(mode == SoundMode::async_no_stop && busy);
  // Logged before the synchronous wait, so a test that stops during the sound already sees it.
  sounds.push_back(SoundPlay{p.filename().string(), mode, now_, plays});
  if (!plays) return;
  const double length = sound_length(*found);
  sound_busy_until_ = now_ + length;
  if (mode == SoundMode::sync) wait_quiet(length);
}

// --- Dialogs -------------------------------------------------------------------------------

void VirtualHost::answer_message(std::string text, MsgResult result, double delay_ms) {
  message_answers_.push_back(ScriptedAnswer{std::move(text), result, {}, delay_ms});
}

void VirtualHost::answer_input(std::string prompt, std::string answer, double delay_ms) {
  input_answers_.push_back(
      ScriptedAnswer{std::move(prompt), MsgResult::ok, std::move(answer), delay_ms});
}

// Only the front of the script is compared; a box that does not match leaves it in place and goes
// to the responder, then to the default button.
MsgResult VirtualHost::message_box(const MessageBox& box) {
  messages.push_back(box);
  if (!message_answers_.empty() &&
      box.text.find(message_answers_.front().text) != std::string::npos) {
    const ScriptedAnswer a = message_answers_.front();
    // Removed before the delay, because events run during it and may open another box that needs
    // the next answer.
    message_answers_.pop_front();
    if (a.delay_ms > 0) wait_with_events(a.delay_ms);
    return a.result;
  }
  if (message_responder) return message_responder(box);
  if (!lenient_messages_) ADD_FAILURE() << "unexpected message box: " << box.text;
  return box.default_button;
}

std::string VirtualHost::input_box(const std::string& prompt, const std::string& title,
                                   const std::string& preset) {
  input_prompts.push_back(prompt);
  if (!input_answers_.empty() && prompt.find(input_answers_.front().text) != std::string::npos) {
    const ScriptedAnswer a = input_answers_.front();
    input_answers_.pop_front();
    if (a.delay_ms > 0) wait_with_events(a.delay_ms);
    return a.input;
  }
  if (input_responder) return input_responder(prompt);
  // accept_unexpected_messages() does not cover input boxes: an unanswered one fails the test and
  // returns an empty string, not the preset.
  ADD_FAILURE() << "unexpected input box '" << title << "': " << prompt << " [" << preset << "]";
  return {};
}

void VirtualHost::show_dialog(Dialog dialog) {
  dialogs.push_back(dialog);
  if (on_dialog) on_dialog(dialog);
}

int VirtualHost::popup_menu(const std::vector<MenuLine>& lines, int x, int y) {
  popups.push_back(Popup{lines, x, y});
  // Scripted choices come first, even when a responder is set; an empty scripted name still uses
  // up its entry.
  if (menu_choices_.empty() && menu_responder) return menu_responder(lines);
  if (menu_choices_.empty()) {
    ADD_FAILURE() << "unexpected pop-up menu at " << x << "," << y;
    return -1;
  }
  const std::string name = menu_choices_.front();
  menu_choices_.pop_front();
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].name == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "the menu has no item " << name;
  return -1;
}

void VirtualHost::open_document(const std::string& path_or_url) {
  opened.push_back(path_or_url);
}

bool VirtualHost::joystick_reader() {
  return has_joystick_reader;
}

std::string VirtualHost::joystick_status() {
  return joystick;
}

// --- Files ------------------------------------------------------------------------------------

std::optional<std::string> VirtualHost::find_file(const std::string& dir, const std::string& name) {
  return find_file_nocase(dir, name);
}

bool VirtualHost::read_file(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  // Compared by file name alone, so an entry blocks that name in every folder.
  for (const std::string& bad : unreadable) {
    if (to_upper(bad) == to_upper(name)) return false;
  }
  return read_whole_file(path);
}

void VirtualHost::quit(int status) {
  exit_status_ = status;
  // Thrown so that no program code after the call runs. Ended has no base class, so a handler for
  // std::exception on the way does not catch it.
  throw Ended{};
}

}  // namespace vz::test
