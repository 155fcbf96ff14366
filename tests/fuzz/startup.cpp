// SPDX-License-Identifier: MIT
// Start-up on whatever settings file: every value read lies in its range, a table
// that survives carries stamps that match, and the file that start-up leaves behind
// is read the same way by the next start.
#include <array>
#include <tuple>

#include "core/text.h"
#include "posix/ini_store.h"
#include "records/stamp.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

namespace vz::fuzz {
namespace {

// A copy of what one start-up left in the machine, needed because the machine is gone once
// start_on returns. Two copies are compared to see whether a second start agrees with the first.
struct Started {
  int ext_hiscores, hiscore_a, hiscore_b;
  std::array<ScoreTable, 2> tables;
  int use_dir_keys, key_left, key_right, nt_mode, use_joystick;
  std::array<int, 9> joy_map;
  int alarm_on, alarm_hour, alarm_minute, brightness;
  bool joystick_polled;

  bool operator==(const Started& o) const {
    auto same_table = [](const ScoreTable& a, const ScoreTable& b) {
      return a.score == b.score && a.name == b.name && a.stamp == b.stamp;
    };
    // A new member has to be added to both ties, in the same place, or a difference in it goes
    // unnoticed. The tables stand apart because same_table compares them by score, name and stamp.
    return std::tie(ext_hiscores, hiscore_a, hiscore_b, use_dir_keys, key_left, key_right, nt_mode,
                    use_joystick, joy_map, alarm_on, alarm_hour, alarm_minute, brightness,
                    joystick_polled) ==
               std::tie(o.ext_hiscores, o.hiscore_a, o.hiscore_b, o.use_dir_keys, o.key_left,
                        o.key_right, o.nt_mode, o.use_joystick, o.joy_map, o.alarm_on, o.alarm_hour,
                        o.alarm_minute, o.brightness, o.joystick_polled) &&
           same_table(tables[0], o.tables[0]) && same_table(tables[1], o.tables[1]);
  }
};

bool in(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

void check_ranges(const Started& s) {
  check(in(s.ext_hiscores, 0, 1), "extended tables switch");
  check(in(s.hiscore_a, 0, 999) && in(s.hiscore_b, 0, 999), "standard high score");
  for (int game : {1, 2}) {
    const ScoreTable& t = s.tables[game - 1];
    for (int r = 1; r <= 5; ++r) {
      check(in(t.score[r], 0, 999), "table score");
      const std::size_t chars = char_count(t.name[r]);
      check(chars >= 1 && chars <= 3, "table name of " + std::to_string(chars) + " characters");
      // A rank with score 0 may carry any stamp. For the others the stamp is worked out again from
      // the game, rank, name and score as loaded.
      check(t.score[r] == 0 || t.stamp[r] == rank_stamp(game, r, t.name[r], t.score[r]),
            "a kept rank whose stamp does not match");
    }
  }
  check(in(s.use_joystick, 0, 1), "joystick switch");
  check(s.joystick_polled == (s.use_joystick == 1), "joystick poll against its switch");
  // Comparing two truth values tests both directions: key_left must be 37 when the switch is 1 and
  // something else when it is not.
  check((s.key_left == 37) == (s.use_dir_keys == 1), "cursor keys against their switch");
  check(in(s.alarm_on, 0, 1) && in(s.alarm_hour, 0, 23) && in(s.alarm_minute, 0, 59), "alarm");
  check(in(s.brightness, 0, 1), "brightness");
}

// Each call builds its own machine and store, so the file at `path` is what one start hands to the
// next. The store has to be attached before load_settings runs.
Started start_on(const std::string& path) {
  FuzzMachine fm;
  IniStore store(path);
  fm.host.use_settings(store);
  fm.run([&] { load_settings(fm.m); });
  const Machine& m = fm.m;
  const RecordsState& r = m.records;
  const InputState& i = m.input;
  const ClockState& c = m.clock;
  // Filled by position, so the values must follow the declaration order in Started; neighbouring
  // ints swapped by mistake would still compile.
  return Started{r.ext_hiscores,
                 r.hiscore_a,
                 r.hiscore_b,
                 {r.ext_a, r.ext_b},
                 i.use_dir_keys,
                 i.key_left,
                 i.key_right,
                 i.nt_mode,
                 i.use_joystick,
                 i.joy_map,
                 c.alarm_on,
                 c.alarm_hour,
                 c.alarm_minute,
                 m.display.brightness,
                 fm.host.timer_enabled(TimerId::t_joy)};
}

}  // namespace
}  // namespace vz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::fuzz;
  const std::string path = scratch_file("startup.ini", as_text(data, size));
  const Started first = start_on(path);
  check_ranges(first);
  // The first start may have rewritten the file by now, so this one reads what that start left
  // behind, which need not be the raw input.
  check(start_on(path) == first, "the next start reads the file differently");
  return 0;
}
