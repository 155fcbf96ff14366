// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/joystick_pause.h"
#include "core/machine.h"
#include "core/settings.h"
#include "core/text.h"
#include "records/records.h"
#include "records/stamp.h"

namespace vz {

namespace {

constexpr const char* kEmptyName = "...";
constexpr const char* kUnknownName = "???";
// Seven characters: no typed name can be taken for the entry being placed.
constexpr const char* kCurrentName = "CURRENT";
// The stamp of a rank whose score is 0.
const std::string kZeroStamp = "0";

ScoreTable& table_of(Machine& m, int game) {
  return game == 1 ? m.records.ext_a : m.records.ext_b;
}

int& hiscore_of(Machine& m, int game) {
  return game == 1 ? m.records.hiscore_a : m.records.hiscore_b;
}

void clear_table(ScoreTable& t) {
  for (int r = 1; r <= 5; ++r) {
    t.score[r] = 0;
    t.name[r] = kEmptyName;
  }
}

// All thirty table keys at once, rank by rank.
void write_tables(Machine& m) {
  const ScoreTable& a = m.records.ext_a;
  const ScoreTable& b = m.records.ext_b;
  std::vector<SettingWrite> writes;
  for (int r = 1; r <= 5; ++r) {
    writes.push_back(key_write(keys::ext_score_a, a.score[r], r));
    writes.push_back(key_write(keys::ext_score_b, b.score[r], r));
    writes.push_back(key_write(keys::ext_name_a, a.name[r], r));
    writes.push_back(key_write(keys::ext_name_b, b.name[r], r));
    writes.push_back(key_write(keys::ext_stamp_a, a.stamp[r], r));
    writes.push_back(key_write(keys::ext_stamp_b, b.stamp[r], r));
  }
  m.host.settings().save_all(writes);
}

bool table_damaged(const ScoreTable& t, int game) {
  for (int r = 1; r <= 5; ++r) {
    if (t.score[r] != 0 && t.stamp[r] != rank_stamp(game, r, t.name[r], t.score[r])) return true;
  }
  return false;
}

// A score equal to one in the table goes below it; 0 never enters.
void place_score(ScoreTable& t, int score) {
  t.score[6] = score;
  t.name[6] = kCurrentName;
  int j = 6, i = 5;
  while (t.score[j] > t.score[i]) {
    std::swap(t.score[j], t.score[i]);
    std::swap(t.name[j], t.name[i]);
    if (i > 1) {
      --j;
      --i;
    }
  }
}

int current_rank(const ScoreTable& t) {
  for (int r = 1; r <= 5; ++r) {
    if (t.name[r] == kCurrentName) return r;
  }
  return 0;
}

// Both tables as stored, checked as at start-up (memory only); true when some rank
// has a stamp in neither table: the records are missing.
bool read_tables(Machine& m) {
  RecordsState& r = m.records;
  SettingsStore& store = m.host.settings();
  bool missing = false;
  for (int n = 1; n <= 5; ++n) {
    r.ext_a.score[n] = read_int(store, keys::ext_score_a, n);
    r.ext_b.score[n] = read_int(store, keys::ext_score_b, n);
    r.ext_a.name[n] = read_name(store, keys::ext_name_a, n);
    r.ext_b.name[n] = read_name(store, keys::ext_name_b, n);
    r.ext_a.stamp[n] = read_text(store, keys::ext_stamp_a, n);
    r.ext_b.stamp[n] = read_text(store, keys::ext_stamp_b, n);
    if (r.ext_a.stamp[n].empty() && r.ext_b.stamp[n].empty()) missing = true;
    for (ScoreTable* t : {&r.ext_a, &r.ext_b}) {
      if (t->stamp[n].empty() || t->score[n] == 0) t->stamp[n] = kZeroStamp;
    }
  }
  check_stamps(m);
  return missing;
}

// Places the score into the tables as stored: another copy of the program on the
// same settings may have recorded since this one started, and its entries stay.
// Returns the new rank, 0 when the score did not reach the table.
int place_into_stored(Machine& m, int game, int score) {
  if (read_tables(m)) {
    clear_table(m.records.ext_a);
    clear_table(m.records.ext_b);
  }
  ScoreTable& t = table_of(m, game);
  place_score(t, score);
  return current_rank(t);
}

// The recording of `game`'s result into its table, with the name and the screen.
void insert_into(Machine& m, int game) {
  const int score = m.engine.score;
  int rank = place_into_stored(m, game, score);
  m.host.do_events();
  if (rank != 0) {
    ask_name(m);
    // Placed again as the tables stand now, which the other copy may have changed
    // while the name was asked; as if the two had recorded one after the other.
    SettingsStore& store = m.host.settings();
    store.transaction([&] {
      rank = place_into_stored(m, game, score);
      if (rank == 0) return;
      table_of(m, game).name[rank] = m.records.entered_name;
      calc_stamps(m);
      write_tables(m);
    });
    if (m.records.ext_hiscores == 1) raise_hiscores(m);
  }
  if (m.records.ext_hiscores != 1 || m.clock.acl_state != 0) return;
  fill_scoretable(m, game);
  ScoreScreen& s = m.scene.scores;
  if (rank == 0) {
    s.points[6] = std::to_string(score);
    s.extra_row_visible = true;
  } else {
    s.underlined[rank] = true;
  }
  display_scorescreen(m);
}

}  // namespace

void load_hiscores(Machine& m) {
  RecordsState& r = m.records;
  SettingsStore& store = m.host.settings();
  r.tables_missing = read_tables(m) ? 1 : 0;
  r.hiscore_a = read_int(store, keys::hiscore_a);
  r.hiscore_b = read_int(store, keys::hiscore_b);
  if (r.ext_hiscores == 1) raise_hiscores(m);
  if (r.tables_missing == 1) {
    clear_table(r.ext_a);
    clear_table(r.ext_b);
    zero_hiscores(m);
  }
  r.tables_missing = 0;
}

void check_stamps(Machine& m) {
  bool damaged = false;
  for (int game : {1, 2}) {
    ScoreTable& t = table_of(m, game);
    if (!table_damaged(t, game)) continue;
    clear_table(t);
    damaged = true;
  }
  if (damaged) calc_stamps(m);
}

void calc_stamps(Machine& m) {
  for (int game : {1, 2}) {
    ScoreTable& t = table_of(m, game);
    for (int r = 1; r <= 5; ++r) {
      t.stamp[r] = t.score[r] == 0 ? kZeroStamp : rank_stamp(game, r, t.name[r], t.score[r]);
    }
  }
}

void save_hiscore(Machine& m) {
  RecordsState& r = m.records;
  // The game is taken once: ACL handled during the event breaks below clears
  // recording_game, and the result must still land in its own table. With no
  // game to record (ACL ran before this call) there is nothing to write.
  const int game = r.recording_game;
  if (r.restored_game != 1 && game != 0) {
    if (m.engine.score_rolled == 1) m.engine.score = 999;
    const KeyDef& key = game == 1 ? keys::hiscore_a : keys::hiscore_b;
    SettingsStore& store = m.host.settings();
    store.transaction([&] {
      // Another copy of the program may have stored a better one since.
      int& best = hiscore_of(m, game);
      best = std::max(best, read_int(store, key));
      if (m.engine.score > best) {
        best = m.engine.score;
        save_key(store, key, best);
      }
    });
    m.host.do_events();
    insert_into(m, game);
  }
  r.recording_game = 0;
}

void insert_hiscore(Machine& m) {
  insert_into(m, m.records.recording_game);
}

void ask_name(Machine& m) {
  RecordsState& r = m.records;
  if (r.ext_hiscores == 0) {
    r.entered_name = kUnknownName;
    return;
  }
  const JoystickPause pause(m);
  for (;;) {
    // A pasted control character would be stored, then drawn as a box or break the
    // table's line.
    const std::string answer = printable_only(m.host.input_box(
        "Please, type your name (three characters max.)", "New high score!", kUnknownName));
    if (answer.empty()) {
      r.entered_name = kUnknownName;
      return;
    }
    const std::string name = to_upper(first_chars(answer, 3));
    if (name == kUnknownName) continue;
    if (msgbox(m, "Is this correct? " + name, MsgIcon::question, MsgButtons::yes_no, MsgResult::no,
               "Name confirmation:") == MsgResult::yes) {
      r.entered_name = name;
      return;
    }
  }
}

void fill_scoretable(Machine& m, int game) {
  ScoreScreen& s = m.scene.scores;
  const ScoreTable& t = table_of(m, game);
  s.extra_row_visible = false;
  s.title = game == 1 ? "Best Players (Game A)" : "Best Players (Game B)";
  for (int r = 1; r <= 5; ++r) {
    s.names[r] = t.name[r];
    s.points[r] = std::to_string(t.score[r]);
    s.underlined[r] = false;
  }
}

void display_scorescreen(Machine& m) {
  ScoreScreen& s = m.scene.scores;
  m.records.scores_drawing = 1;
  // Heights are counted in thirds of a pixel, so the steps add up exactly.
  std::array<int, 7> thirds;
  thirds.fill(13 * 3);
  for (int b = 0; b <= 6; ++b) {
    s.bar_left[b] = b <= 2 ? 28 : 20;
    s.bar_visible[b] = true;
  }
  double opening_ms = 250;
  if (m.display.menu_open == 1) {
    thirds[0] = 4;
    opening_ms = 50;
  }
  auto set_heights = [&] {
    for (int b = 0; b <= 6; ++b) s.bar_height[b] = thirds[b] / 3.0;
  };
  set_heights();
  s.visible = true;
  // Each pause ends at its place in the slide's timetable, so the time the event
  // breaks take, and pauses that end late, do not add up.
  const double start = m.host.monotonic_ms();
  m.host.do_events();
  if (!s.visible) opening_ms = 10;
  double due = opening_ms;
  auto pause = [&] {
    const double left = start + due - m.host.monotonic_ms();
    if (left > 0) m.host.wait_quiet(left);
  };
  pause();
  for (;;) {
    if (!s.visible) {
      thirds[0] = 1;
      set_heights();
    }
    if (thirds[0] <= 4) break;
    for (int& h : thirds) --h;
    set_heights();
    due += 20;
    pause();
    m.host.do_events();
  }
  s.bar_visible.fill(false);
  m.records.scores_drawing = 0;
}

void mnu_score_Click(Machine& m) {
  RecordsState& r = m.records;
  r.ext_hiscores = r.ext_hiscores == 1 ? 0 : 1;
  if (r.ext_hiscores == 0) m.scene.scores.visible = false;
  save_key(m.host.settings(), keys::ext_hiscore, r.ext_hiscores);
  if (r.ext_hiscores == 1) raise_hiscores(m);
}

void Label7_Click(Machine& m) {
  msgbox(m,
         "This ranking screen doesn't exist in the real machine.\n\rYou can enable/disable this "
         "extra feature by clicking the 'Options -> Extended high scores' menu.",
         MsgIcon::information);
}

void raise_hiscores(Machine& m) {
  RecordsState& r = m.records;
  if (r.ext_a.score[1] > r.hiscore_a) r.hiscore_a = r.ext_a.score[1];
  if (r.ext_b.score[1] > r.hiscore_b) r.hiscore_b = r.ext_b.score[1];
}

void zero_hiscores(Machine& m) {
  m.records.hiscore_a = 0;
  m.records.hiscore_b = 0;
  m.host.settings().save_all(
      std::array{key_write(keys::hiscore_a, 0), key_write(keys::hiscore_b, 0)});
}

void reset_hiscores(Machine& m) {
  for (ScoreTable* t : {&m.records.ext_a, &m.records.ext_b}) {
    clear_table(*t);
    for (int r = 1; r <= 5; ++r) t->stamp[r] = kZeroStamp;
  }
  zero_hiscores(m);
  write_tables(m);
}

}  // namespace vz
