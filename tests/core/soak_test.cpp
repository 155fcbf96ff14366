// SPDX-License-Identifier: MIT
// Random games on the virtual host: random input at random instants (keys, the mouse
// on every device button, ACL, loading and saving, the menu, brightness, ALARM set,
// the bar's buttons), with the invariants the state must keep checked after every
// event, and the settings file read back after every write.
//
// VZ_SOAK_GAMES sets how many games (50 by default; ./dev soak runs 1,000). Each
// session of one game has a seed of its own; a failure names it, and VZ_SOAK_SEED=n
// replays that session alone (VZ_SOAK_TRACE=1 prints its inputs as they happen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock.h"
#include "core/settings.h"
#include "core/text.h"
#include "dialogs/bar.h"
#include "dialogs/menu.h"
#include "display/display.h"
#include "display/views.h"
#include "engine/engine.h"
#include "input/input.h"
#include "input/input_dialog.h"
#include "input/mouse.h"
#include "posix/ini_store.h"
#include "records/records.h"
#include "records/slot_record.h"
#include "records/stamp.h"
#include "shell/shell.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/stored_records.h"

namespace vz::test {
namespace {

// The store the machine writes through: an INI file, and the last value written to
// each key, which the file must give back.
class CheckedStore : public SettingsStore {
 public:
  // path has been moved from by the time file_ is built, so file_ has to be made from path_. This
  // works because path_ is declared first.
  explicit CheckedStore(std::string path) : path_(std::move(path)), file_(path_) {}
  std::string get(const std::string& section, const std::string& key) override {
    return file_.get(section, key);
  }
  // Values are remembered only once the file has taken them, so a failed save leaves the older
  // values as the expected ones. writes_ counts batches, not keys.
  bool save_all(std::span<const SettingWrite> writes) override {
    if (!file_.save_all(writes)) return false;
    for (const SettingWrite& w : writes) written_[{w.section, w.key}] = w.value;
    ++writes_;
    return true;
  }
  // What is wrong with the file as a new reader finds it; empty when nothing is.
  std::string check_file() {
    // The check runs after every event, so the file is read again only if something was written
    // since the last look.
    if (writes_ == checked_) return {};
    checked_ = writes_;
    IniStore fresh(path_);
    // Goes through every key written so far and not just the latest batch, which also catches a
    // save that spoils some other key.
    for (const auto& [key, value] : written_) {
      if (fresh.get(key.first, key.second) != value) {
        return "the settings file gives back [" + key.first + "] " + key.second + " wrong";
      }
    }
    // Stamps are judged only for records written through this store. The session's made-up
    // settings contain slots with a wrong stamp on purpose, and those must not count as broken.
    auto written = [&](const char* section, const std::string& key) {
      return written_.count({section, key}) > 0;
    };
    for (int game : {1, 2}) {
      if (written(game == 1 ? "Extended_HiScores_A" : "Extended_HiScores_B", "Stamp1") &&
          !table_stamps_match(fresh, game)) {
        return std::string("a rank of table ") + (game == 1 ? "A" : "B") +
               " is stored with a stamp that does not match";
      }
    }
    for (int n = 1; n <= 3; ++n) {
      if (written("State", "Slot_" + std::to_string(n)) &&
          stored_slot(fresh, n) == StoredSlot::damaged) {
        return "slot " + std::to_string(n) + " is stored with a stamp that does not match";
      }
    }
    return {};
  }

 private:
  std::string path_;
  IniStore file_;
  // Last value written, by section and key.
  std::map<std::pair<std::string, std::string>, std::string> written_;
  int writes_ = 0, checked_ = 0;
};

// Key codes of the main window.
constexpr int kEsc = 27, kLeft = 37, kRight = 39, kQ = 81, kP = 80, kOne = 49, kTwo = 50,
              kThree = 51, kF11 = 122, kF12 = 123;

// One session: a fresh program on a settings file made up by the seed, played at
// random until one game has ended.
class Session {
 public:
  // The order matters: the clock is set before make_up_settings, which places the alarm near the
  // current time, and the file is complete before the host is given the store. All choices come
  // from rng_, so adding or moving a draw changes what each seed plays.
  explicit Session(unsigned seed) : rng_(seed) {
    fill_program_dir(dir_);
    host_.set_program_dir(dir_.str());
    host_.seed(seed);
    host_.set_local_time(pick(0, 23), pick(0, 59), pick(0, 59));
    make_up_settings();
    host_.use_settings(store_);
    host_.message_responder = [this](const MessageBox& box) { return answer(box); };
    host_.input_responder = [this](const std::string& prompt) { return answer(prompt); };
    host_.menu_responder = [this](const std::vector<MenuLine>& lines) { return choose(lines); };
    host_.on_dialog = [this](Dialog d) {
      if (d == Dialog::input) use_input_dialog();
    };
    // The chance, for each turn during a game, that the player steers for a jumper instead of
    // doing something random. Low values lose quickly, high ones reach higher scores.
    bot_skill_ = std::uniform_real_distribution<double>(0.3, 0.97)(rng_);
  }

  // Plays until one game has ended; the first invariant broken, or nothing.
  std::optional<std::string> run() {
    host_.start([this] {
      form_load(m_);
      box_Click(m_);
    });
    schedule_player(host_.now() + 10);
    constexpr double kLimitMs = 45 * 60 * 1000.0;  // a game still running then is ended by ACL
    std::optional<std::string> broken;
    // After each event observe() runs first, because finished() relies on the game count and end
    // time it keeps. The first broken rule stops the run.
    const bool stopped = host_.run_until(
        [&] {
          observe();
          broken = check();
          return broken.has_value() || finished();
        },
        kLimitMs);
    if (broken) return broken;
    // The player answers no to the question whether to quit, so a program that ended did so by
    // some other way and counts as a failure.
    if (host_.ended()) return "the program ended";
    // The time limit was reached with no finished game. The click is scheduled as an event, given
    // 10 seconds to take effect, and the rules are checked one last time.
    if (!stopped) {
      host_.at(host_.now(), [this] { bot_fino_2_Click(m_); });
      host_.run_for(10'000);
      if (auto b = check()) return b;
    }
    if (games_ == 0) return "no game was started";
    return std::nullopt;
  }

  // Can exceed one: a game started within five seconds of the last one's end keeps the session
  // going.
  int games() const { return games_; }

 private:
  // Both ends are included, so pick(0, 1) is an even choice.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // Writes through a separate IniStore, not store_, so these values do not enter the list of
  // writes that check_file() compares.
  void make_up_settings() {
    auto set = [&](const char* section, const char* key, const std::string& value) {
      IniStore(path_).save(section, key, value);
    };
    set("General", "Viewed", "210");
    set("Setup", "Brightness", std::to_string(pick(0, 1)));
    set("Setup", "Extended HiScore", std::to_string(pick(0, 1)));
    set("Alarm", "Active", std::to_string(pick(0, 1)));
    // Near the current time, so that it may ring during the session.
    const LocalTime now = host_.local_time();
    // Counts in minutes of the day so that the alarm wraps past midnight: 23:58 plus 5 is 1443,
    // and modulo 1440 that is 3, or 00:03.
    const int minute = (now.hour * 60 + now.minute + pick(0, 5)) % (24 * 60);
    set("Alarm", "Hora", std::to_string(minute / 60));
    set("Alarm", "Minuto", std::to_string(minute % 60));
    for (int n = 1; n <= 3; ++n) {
      // About half of the slots stay empty. Of the others, one in five gets a wrong stamp below,
      // so loads meet good, damaged and missing slots.
      if (chance(0.5)) continue;
      // Lives stay within 0 to 3 because check() allows no others once the slot is loaded. The
      // step and acceleration are whole numbers, as a record can hold nothing finer.
      SlotFields f{pick(1, 2),
                   pick(0, 999),
                   pick(0, 3),
                   static_cast<double>(pick(100, 200)),
                   static_cast<double>(pick(0, 1)),
                   pick(0, 1),
                   pick(0, 1),
                   pick(0, 1)};
      const std::string record = encode_slot(f);
      set("State", ("Slot_" + std::to_string(n)).c_str(), record);
      set("State", ("Stamp" + std::to_string(n)).c_str(), chance(0.8) ? slot_stamp(record) : "1");
    }
  }

  // --- The player ---------------------------------------------------------------

  void schedule_player(double t) {
    host_.at(t, [this] {
      act();
      // Mostly quick presses, now and then a pause of a few seconds.
      const double gap = chance(0.05) ? pick(1000, 8000) : pick(20, 400);
      // Booked only after act() has returned and counted from that moment, so two turns do not
      // overlap even when a handler waits in a dialog.
      schedule_player(host_.now() + gap);
    });
  }

  // With VZ_SOAK_TRACE set, every input and answer is printed as it happens.
  void trace(const std::string& what) const {
    // Tracing draws no random numbers, so a replay with it plays the same session as one without.
    if (!tracing_) return;
    std::printf("%12.1f ms  %s  [game %d, score %d, lives %d]\n", host_.now(), what.c_str(),
                m_.engine.game_mode, m_.engine.score, m_.engine.lives);
  }

  // The name is printed before the handler runs, so that the answers to any dialogs it opens
  // follow it in the trace.
  void call(const char* name, void (*handler)(Machine&)) {
    trace(name);
    handler(m_);
  }

  // Presses now and releases after hold_ms. Holds may last 2,000 ms while turns come as little as
  // 20 ms apart, so other input often arrives with a key still down. The release captures by value
  // because this call is long over by then.
  void key(int code, double hold_ms) {
    trace("key down " + std::to_string(code));
    form_KeyDown(m_, code, 0);
    host_.after(hold_ms, [this, code] {
      trace("key up " + std::to_string(code));
      form_KeyUp(m_, code, 0);
    });
  }

  // Shift is drawn once, so the press and its release agree. The click follows the release in the
  // same event.
  void mouse(DeviceButton b, double hold_ms) {
    const int shift = pick(0, 1);
    const std::string name = "button " + std::to_string(static_cast<int>(b));
    trace("mouse down on " + name + (shift ? " with shift" : ""));
    device_mouse_down(m_, b, shift);
    host_.after(hold_ms, [this, b, shift, name] {
      trace("mouse up on " + name);
      device_mouse_up(m_, b, shift);
      device_click(m_, b);
    });
  }

  void type(char32_t ch) {
    trace(std::string("typed ") + static_cast<char>(ch));
    form_KeyPress(m_, ch);
  }

  // Under a hanging jumper if there is one, else under the next to arrive.
  void steer() {
    const EngineState& e = m_.engine;
    // The catch points of places 1 to 3; element 0 is unused, as 0 stands for no target.
    constexpr int kCatchPoint[4] = {0, 4, 12, 18};
    int target = 0;
    // First choice: someone at a catch point right now.
    for (int place : {1, 2, 3}) {
      if (!target && e.tipo_state[kCatchPoint[place]] == 1) target = place;
    }
    // Otherwise the first jumper found one step before a catch point, at 3, 17 or 11 in that
    // order.
    for (int place : {1, 3, 2}) {
      if (!target && e.tipo_state[kCatchPoint[place] - 1] == 1) target = place;
    }
    // Nobody near, or already in the right place: the turn passes without a key.
    if (!target || target == e.cami_pos) return;
    // One press towards the target per turn. The target is worked out afresh next time, so a
    // jumper who turns up meanwhile can change it.
    key(target < e.cami_pos ? (chance(0.5) ? kQ : kLeft) : (chance(0.5) ? kP : kRight),
        pick(5, 60));
  }

  void act() {
    const bool in_game = m_.engine.game_mode != 0;
    // With skill 0.9, nine turns in ten steer and the tenth falls through to the random inputs
    // below.
    if (in_game && chance(bot_skill_)) return steer();
    // Between games three turns in ten start one, by key or by mouse. The switch can start one as
    // well.
    if (!in_game && chance(0.3)) {
      return chance(0.5)
                 ? key(pick(0, 1) ? kOne : kTwo, pick(20, 300))
                 : mouse(pick(0, 1) ? DeviceButton::game_a : DeviceButton::game_b, pick(20, 300));
    }
    // Eighteen equal outcomes; the default takes 17, the only value without a case.
    switch (pick(0, 17)) {
      case 0:
      case 1:
        return key(pick(0, 1) ? kQ : kP, pick(5, 400));
      case 2:
        return mouse(pick(0, 1) ? DeviceButton::left : DeviceButton::right, pick(5, 1500));
      case 3:
        return key(kThree, pick(20, 2000));
      case 4:
        return mouse(DeviceButton::time, pick(20, 2000));
      case 5:
        return mouse(pick(0, 1) ? DeviceButton::game_a : DeviceButton::game_b, pick(20, 300));
      case 6:
        return mouse(DeviceButton::alarm, pick(20, 200));
      case 7:
        // Drawn a second time, so ACL comes up in one of 90 random inputs and most games are left
        // to run on.
        if (chance(0.2)) mouse(DeviceButton::acl, pick(20, 200));
        return;
      case 8:
        return key(chance(0.5) ? kF11 : kF12, 50);
      case 9:
        return key(kEsc, 50);
      case 10:
        return call("brightness", sol_Click);
      case 11:
        // The string has 12 characters, so the index must stop at 11; 12 would be its terminator.
        return type(U"zuqkiva-ropx"[pick(0, 11)]);
      case 12:
        return mouse(chance(0.5) ? DeviceButton::hotspot : DeviceButton::menu, 50);
      case 13:
        return chance(0.5) ? call("window view", change_view)
                           : call("black background", change_black);
      case 14:
        return chance(0.5) ? call("click on the face", marco_Click)
                           : call("double click on the face", marco_DblClick);
      case 15:
        return chance(0.5) ? call("double click on the back", atras_DblClick)
                           : call("help", Command13_Click);
      case 16:
        return call("about", Command3_Click);
      default:
        return key(pick(0, 1) ? kLeft : kRight, pick(5, 400));
    }
  }

  // --- The user at the dialogs -----------------------------------------------------

  MsgResult answer(const MessageBox& box) {
    MsgResult result = MsgResult::ok;
    // Tested before the yes/no rule, which would answer yes seven times in ten.
    if (box.text == "Are you sure?") {
      result = MsgResult::no;  // the session goes on
    } else if (box.buttons == MsgButtons::yes_no) {
      result = chance(0.7) ? MsgResult::yes : MsgResult::no;
    }
    trace("message \"" + box.text.substr(0, 40) +
          "\": " + (result == MsgResult::no ? "no" : "yes/ok"));
    return result;
  }

  std::string answer(const std::string& prompt) {
    // Both lists have eight entries to suit the single pick(0, 7) below; a list of another length
    // needs its own range. Invalid answers make the chooser ask again, which ends once a usable
    // one is drawn.
    static const char* const kSlots[] = {"1", "2", "3", "", "4", "x", "12", "0"};
    // Includes a letter outside ASCII and an equals sign, which an INI file also uses as its
    // separator. A name that gets saved is then read back by check_file().
    static const char* const kNames[] = {"", "abc", "???", "Zoë", "q", "ABCDE", "a b", "x=y"};
    const bool slots = prompt.find("Select (1,2,3)") != std::string::npos;
    const std::string a = (slots ? kSlots : kNames)[pick(0, 7)];
    trace("input box \"" + prompt.substr(0, 30) + "\": \"" + a + "\"");
    return a;
  }

  int choose(const std::vector<MenuLine>& lines) {
    std::vector<int> items;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].name.empty() && lines[i].enabled) items.push_back(static_cast<int>(i));
    }
    const int item =
        items.empty() || chance(0.1) ? -1 : items[pick(0, static_cast<int>(items.size()) - 1)];
    trace("menu item " + (item < 0 ? std::string("none") : lines[item].name));
    return item;
  }

  void use_input_dialog() {
    trace("input dialog");
    // Up to six random changes, which may undo one another, and then OK in seven cases out of ten.
    // Otherwise the dialog is left without confirming.
    for (int k = pick(0, 6); k > 0; --k) {
      switch (pick(0, 4)) {
        case 0:
          input_check1_click(m_, chance(0.5));
          break;
        case 1:
          input_button_click(m_, pick(1, 6));
          input_list_click(m_, pick(0, 2));
          break;
        case 2:
          input_clear_click(m_);
          break;
        case 3:
          input_defaults(m_);
          break;
        default:
          input_option_click(m_, chance(0.2));
      }
    }
    if (chance(0.7)) input_ok_click(m_);
  }

  // --- What must hold ---------------------------------------------------------------

  void observe() {
    const int mode = m_.engine.game_mode;
    // Counts only the step from no game to a game. A switch straight from one game to the other,
    // with no event in between at mode 0, is not a new game here.
    if (mode != 0 && last_mode_ == 0) ++games_;
    if (mode == 0 && last_mode_ != 0) game_ended_at_ = host_.now();
    last_mode_ = mode;
  }

  // One game has ended and its result has been recorded, a while ago.
  bool finished() const {
    // Waits for the recording to finish and for five quiet seconds, so that whatever follows the
    // end of a game is still checked.
    return games_ > 0 && m_.engine.game_mode == 0 && m_.records.recording_game == 0 &&
           host_.now() > game_ended_at_ + 5000;
  }

  std::optional<std::string> check() {
    const EngineState& e = m_.engine;
    const Scene& s = m_.scene;
    auto broken = [&](const std::string& what) {
      return what + " at " + std::to_string(host_.now()) + " ms";
    };
    if (e.score < 0 || e.score > 999) return broken("score " + std::to_string(e.score));
    if (e.lives < 0 || e.lives > 3) return broken("lives " + std::to_string(e.lives));
    if (std::string file = store_.check_file(); !file.empty()) return broken(file);
    // The score, the lives and the file are checked at any time, but the rules below describe the
    // display of a running game only.
    if (e.game_mode == 0) return std::nullopt;

    int in_play = 0;
    for (int k = -2; k <= 30; ++k) {
      const int v = e.tipo_state[k];
      const bool catch_point = k == 4 || k == 12 || k == 18;
      // How many jumpers a place may hold: 7 at -2, 2 at -1, 2 at a catch point and 1 elsewhere on
      // the path. Place 0 and those above 21 must stay empty.
      const int most = k == -2 ? 7 : k == -1 ? 2 : k == 0 || k > 21 ? 0 : catch_point ? 2 : 1;
      if (v < 0 || v > most)
        return broken("jumper state " + std::to_string(v) + " at " + std::to_string(k));
      if (k == 0 || k > 21) continue;
      // Places below zero have their own sprites, so -1 is tip_bal[1] and -2 is tip_bal[2].
      const bool lit = k < 0 ? s.tip_bal[-k].visible : s.tipo[k].visible;
      if (lit != (v != 0))
        return broken("segment of place " + std::to_string(k) + " against its state");
      // Adds one for each occupied place, whatever the number stored there.
      in_play += v != 0;
    }
    const bool falling = std::any_of(s.muerto.begin() + 1, s.muerto.end(),
                                     [](const Sprite& x) { return x.visible; });
    // In Game B a person kept long on the lower balcony lets the idle rule count
    // the jumpers afresh, so the count may fall short there.
    if (!falling && (e.game_mode == 1 ? e.jumpers_out != in_play : e.jumpers_out > in_play)) {
      return broken(std::to_string(e.jumpers_out) + " jumpers counted, " + std::to_string(in_play) +
                    " in play");
    }
    for (int k = 1; k <= 3; ++k) {
      // Holds for the three places together, so exactly one stretcher is drawn: the right one.
      if (cami_at(m_, k) != (k == e.cami_pos)) return broken("stretcher drawn against its place");
    }
    if (s.digit[3].visible && digits_shown() != score_text(e.score)) {
      return broken("digits show '" + digits_shown() + "' for the score " +
                    std::to_string(e.score));
    }
    // While the bonus blinks the markers, or a miss is being shown, they lag the lives.
    const bool blinking = e.score == 200 || e.score == 500;
    if (!falling && !blinking) {
      // Markers light from 1 upwards as lives go: with 2 left only the first, with 1 left the
      // first two, with none all three.
      const bool want[4] = {false, e.lives <= 2, e.lives <= 1, e.lives <= 0};
      for (int k = 1; k <= 3; ++k) {
        if (s.angel[k].visible != want[k]) return broken("miss markers against the lives");
      }
      if (s.miss.visible != (e.lives < 3)) return broken("MISS against the lives");
    }
    return std::nullopt;
  }

  // Reads the score back from the pictures, using each one's position in the bank as the digit;
  // position 11 is the blank. Position 10 would give a colon, which no score text contains, so the
  // comparison fails.
  std::string digits_shown() const {
    const PictureBanks& b = m_.display.banks;
    std::string out;
    for (int k = 1; k <= 3; ++k) {
      const Pic& p = m_.scene.digit[k].pic;
      const auto i = std::find(b.i_digi.begin(), b.i_digi.end(), p) - b.i_digi.begin();
      out += i == 11 ? ' ' : static_cast<char>('0' + i);
    }
    return out;
  }

  // Blanks the leading zeros but not the last digit: 7 becomes two blanks and a 7, and 0 still
  // shows a 0.
  static std::string score_text(int score) {
    std::string t = zero_pad(score, 3);
    if (score < 100) t[0] = ' ';
    if (score < 10) t[1] = ' ';
    return t;
  }

  // The order of these members matters, since each initializer uses earlier ones: dir_, path_,
  // store_, and host_ before m_. Destruction runs the other way, so the machine goes before its
  // host.
  std::mt19937 rng_;
  TempDir dir_;
  std::string path_ = dir_.str() + "/Velmora-Zolt Simulator.ini";
  CheckedStore store_{path_};
  VirtualHost host_;
  Machine m_{host_};
  bool tracing_ = std::getenv("VZ_SOAK_TRACE") != nullptr;
  double bot_skill_ = 0;
  int games_ = 0;
  int last_mode_ = 0;
  double game_ended_at_ = 0;
};

// Unset and empty both give the fallback. Text that is not a number gives 0, which for
// VZ_SOAK_SEED means no replay.
int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST(Soak, RandomGamesKeepTheirInvariants) {
  const int replay = env_int("VZ_SOAK_SEED", 0);
  const int wanted = replay ? 1 : env_int("VZ_SOAK_GAMES", 50);
  int games = 0, failures = 0;
  // Seeds run upwards from 1, so a plain run repeats the same sessions each time. Three failures
  // end it early.
  for (unsigned seed = replay ? replay : 1; games < wanted && failures < 3; ++seed) {
    Session session(seed);
    if (const std::optional<std::string> broken = session.run()) {
      ADD_FAILURE() << "seed " << seed << ": " << *broken << " (replay: VZ_SOAK_SEED=" << seed
                    << ")";
      ++failures;
    }
    // Counts at least one per session, so that a replay stops after its single session even when
    // no game was started. A session with several games can push the total past the number asked
    // for.
    games += std::max(session.games(), 1);
  }
  std::printf("%d random games\n", games);
}

}  // namespace
}  // namespace vz::test
