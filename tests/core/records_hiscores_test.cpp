// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "records/records.h"
#include "records/stamp.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;  // ranks 1..5, best first

// An empty rank is the name "..." with 0 points. A first start, a reset and a damaged table all
// lead to this state.
const Entries kEmpty{{"...", 0}, {"...", 0}, {"...", 0}, {"...", 0}, {"...", 0}};
// Steps of ten make the expected place easy to work out: 45 belongs at rank 2, 30 ties with rank 3
// and 10 ties with the last.
const Entries kFifty{{"AAA", 50}, {"BBB", 40}, {"CCC", 30}, {"DDD", 20}, {"EEE", 10}};
// kFifty after a new entry named NEO.
const Entries kThirtyBelowThirty{{"AAA", 50}, {"BBB", 40}, {"CCC", 30}, {"NEO", 30}, {"DDD", 20}};
// The table keeps five ranks, so each insertion moves the entries below it down by one and drops
// EEE.
const Entries kNewBest{{"NEO", 75}, {"AAA", 50}, {"BBB", 40}, {"CCC", 30}, {"DDD", 20}};
const Entries kRolled{{"NEO", 999}, {"AAA", 50}, {"BBB", 40}, {"CCC", 30}, {"DDD", 20}};

// ScoreTable counts ranks from 1 and Entries from 0, so rank 1 becomes element 0.
Entries entries(const ScoreTable& t) {
  Entries out;
  for (int r = 1; r <= 5; ++r) out.emplace_back(t.name[r], t.score[r]);
  return out;
}

const char* section_of(int game) {
  return game == 1 ? "Extended_HiScores_A" : "Extended_HiScores_B";
}

// Seeds the store, ends games through save_hiscore and reads the tables back from memory.
// store_table has to run before boot(), because the tables are loaded during the start; afterwards
// it would change only the store. Answers for the name dialog must be queued before the run that
// reaches it.
class HiscoreTest : public MachineTest {
 protected:
  // A table as the program writes it, stamps and all.
  void store_table(int game, const Entries& e) {
    for (int r = 1; r <= 5; ++r) {
      const auto& [name, score] = e[r - 1];
      const std::string n = std::to_string(r);
      host.store().set(section_of(game), "Score" + n, std::to_string(score));
      host.store().set(section_of(game), "Name" + n, name);
      // The stamp is worked out from game, rank, name and score together, so an entry that moves
      // to another rank needs a new one. An empty rank has the plain stamp "0".
      host.store().set(section_of(game), "Stamp" + n,
                       score == 0 ? "0" : rank_stamp(game, r, name, score));
    }
  }

  Entries table(int game) const { return entries(game == 1 ? m.records.ext_a : m.records.ext_b); }

  // The end of a game, as the miss sequence hands it over.
  void game_over(double t, int game, int score, int rolled = 0) {
    // The arguments are captured by value, because the event runs long after this method has
    // returned. recording_game is set before save_hiscore, which takes from it the table to use;
    // with 0 nothing is recorded.
    host.at(t, [=, this] {
      m.engine.score = score;
      m.engine.score_rolled = rolled;
      m.records.recording_game = game;
      save_hiscore(m);
    });
  }

  // typed is the raw answer and shown the name after it has been cleaned, cut and put in capitals,
  // as the confirmation repeats it: "neo" is confirmed as "NEO".
  void expect_name_dialog(const std::string& typed, const std::string& shown) {
    host.answer_input("type your name", typed);
    host.answer_message("Is this correct? " + shown, MsgResult::yes);
  }

  // from is a length of the write log noted earlier, so only later writes are returned, in the
  // order they were made and with repeated keys kept.
  std::vector<std::string> keys_written(std::size_t from) {
    std::vector<std::string> out;
    const auto& log = host.store().write_log;
    for (std::size_t i = from; i < log.size(); ++i) {
      out.push_back(log[i].section + "/" + log[i].key);
    }
    return out;
  }
};

// --- Recording a finished game ----------------------------------------------------

struct InsertionCase {
  const char* label;
  Entries before;
  int score;
  // Set to 1 when the count has gone past its end; the result then counts as 999 whatever score
  // says.
  int rolled = 0;
  int restored = 0;
  int recording = 1;  // 0: ACL ran before the recording started
  Entries after;
  bool name_asked = false;
  bool screen = false;
  int underlined = 0;      // the new rank, underlined on the screen
  const char* extra = "";  // the score shown below the table
  // Expected standard best score in the store. The default equals the seeded value, so a case that
  // does not set it expects no change.
  const char* best_stored = "50";
  friend void PrintTo(const InsertionCase& c, std::ostream* os) { *os << c.label; }
};

class Insertion : public HiscoreTest, public ::testing::WithParamInterface<InsertionCase> {};

TEST_P(Insertion, TableNameAndScreen) {
  const InsertionCase& c = GetParam();
  store_table(1, c.before);
  store_table(2, kEmpty);
  host.store().set("HiScores", "GameA", "50");
  boot();
  host.run_until(10);
  // The start writes keys of its own, such as a missing best score for game B. Noting the length
  // of the log here keeps those out of the check at the end.
  const std::size_t writes_before = host.store().write_log.size();
  if (c.name_asked) expect_name_dialog("neo", "NEO");
  // Runs at 50, after the start and before the game ends at 100, so the mark is in place when
  // save_hiscore looks at it.
  host.at(50, [this, restored = c.restored] { m.records.restored_game = restored; });
  game_over(100, c.recording, c.score, c.rolled);
  host.run_until(3000);

  EXPECT_EQ(table(1), c.after);
  EXPECT_EQ(table(2), kEmpty);
  EXPECT_EQ(host.input_prompts.size(), c.name_asked ? 1u : 0u);
  // Cleared in every case, whether or not the result was recorded.
  EXPECT_EQ(m.records.recording_game, 0);
  EXPECT_EQ(host.store().get("HiScores", "GameA"), c.best_stored);
  const ScoreScreen& s = m.scene.scores;
  EXPECT_EQ(s.visible, c.screen);
  if (c.screen) {
    EXPECT_EQ(s.title, "Best Players (Game A)");
    for (int r = 1; r <= 5; ++r) {
      EXPECT_EQ(s.names[r], c.after[r - 1].first);
      EXPECT_EQ(s.points[r], std::to_string(c.after[r - 1].second));
      // underlined is 0 when nothing was placed, which matches no rank, so then no row may be
      // underlined.
      EXPECT_EQ(s.underlined[r], r == c.underlined) << "rank " << r;
    }
    // Row 6 lies below the five ranks and shows a result that did not get a place. When the entry
    // is in the table, the row is hidden.
    EXPECT_EQ(s.extra_row_visible, *c.extra != '\0');
    if (*c.extra) {
      EXPECT_EQ(s.points[6], c.extra);
    }
  }
  // Only a place in the table writes the table; a game not recorded writes nothing.
  const std::vector<std::string> written = keys_written(writes_before);
  // Looks at the table sections alone: the standard best score lives under HiScores and may be
  // written without a place in the table.
  const bool table_written = std::any_of(written.begin(), written.end(), [](const std::string& k) {
    return k.starts_with("Extended_");
  });
  EXPECT_EQ(table_written, c.name_asked);
  // The standard best score must stay untouched as well: both of these cases end with 75 points,
  // which would beat the stored 50.
  if (c.restored || !c.recording) {
    EXPECT_TRUE(written.empty());
  }
}

// An entry needs strictly more points than the rank it displaces. So 30 passes over CCC with 30
// and takes rank 4 from DDD, 10 does not displace EEE with 10, and 0 cannot enter even an empty
// table.
INSTANTIATE_TEST_SUITE_P(
    Records, Insertion,
    ::testing::Values(InsertionCase{.label = "TieGoesBelowAndPushesTheLastOut",
                                    .before = kFifty,
                                    .score = 30,
                                    .after = kThirtyBelowThirty,
                                    .name_asked = true,
                                    .screen = true,
                                    .underlined = 4},
                      InsertionCase{.label = "NewBestTakesRankOneAndTheStandardScore",
                                    .before = kFifty,
                                    .score = 75,
                                    .after = kNewBest,
                                    .name_asked = true,
                                    .screen = true,
                                    .underlined = 1,
                                    .best_stored = "75"},
                      InsertionCase{.label = "BelowTheTableShowsInTheExtraRow",
                                    .before = kFifty,
                                    .score = 5,
                                    .after = kFifty,
                                    .screen = true,
                                    .extra = "5"},
                      InsertionCase{.label = "EqualToTheLastStaysOut",
                                    .before = kFifty,
                                    .score = 10,
                                    .after = kFifty,
                                    .screen = true,
                                    .extra = "10"},
                      InsertionCase{.label = "ZeroNeverEnters",
                                    .before = kEmpty,
                                    .score = 0,
                                    .after = kEmpty,
                                    .screen = true,
                                    .extra = "0"},
                      InsertionCase{.label = "RolledGameCountsAs999",
                                    .before = kFifty,
                                    .score = 12,
                                    .rolled = 1,
                                    .after = kRolled,
                                    .name_asked = true,
                                    .screen = true,
                                    .underlined = 1,
                                    .best_stored = "999"},
                      InsertionCase{.label = "RestoredGameWritesNothing",
                                    .before = kFifty,
                                    .score = 75,
                                    .restored = 1,
                                    .after = kFifty},
                      InsertionCase{.label = "NoGameBeingRecordedWritesNothing",
                                    .before = kFifty,
                                    .score = 75,
                                    .recording = 0,
                                    .after = kFifty}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HiscoreTest, PlacedEntryIsStoredWithValidStamps) {
  store_table(1, kFifty);
  store_table(2, kEmpty);
  boot();
  expect_name_dialog("neo", "NEO");
  game_over(100, 1, 30);
  host.run_until(3000);
  // What was written reads back as the same table on the next start.
  Machine next(host);
  // The second machine shares only the store with the first. DDD moved from rank 4 to rank 5, so
  // its stamp must have been worked out anew: a stamp that does not fit empties the table on
  // loading.
  host.at(3100, [&] { load_hiscores(next); });
  host.run_until(3200);
  EXPECT_EQ(entries(next.records.ext_a), kThirtyBelowThirty);
  EXPECT_EQ(host.store().get("Extended_HiScores_A", "Name4"), "NEO");
  EXPECT_EQ(host.store().get("Extended_HiScores_A", "Stamp4"), rank_stamp(1, 4, "NEO", 30));
}

TEST_F(HiscoreTest, GameBGoesToItsOwnTable) {
  store_table(1, kFifty);
  // Both tables start out the same, so an entry that went to the wrong one would show.
  store_table(2, kFifty);
  host.store().set("HiScores", "GameB", "50");
  boot();
  expect_name_dialog("zed", "ZED");
  game_over(100, 2, 45);
  host.run_until(3000);
  EXPECT_EQ(table(1), kFifty);
  // 45 fits between AAA with 50 and BBB with 40. It does not beat the best score, so GameB stays
  // at 50 below.
  EXPECT_EQ(table(2), (Entries{{"AAA", 50}, {"ZED", 45}, {"BBB", 40}, {"CCC", 30}, {"DDD", 20}}));
  EXPECT_EQ(host.store().get("HiScores", "GameB"), "50");
  EXPECT_EQ(m.scene.scores.title, "Best Players (Game B)");
}

TEST_F(HiscoreTest, AclDuringTheRecordingKeepsTheResultInItsTable) {
  // ACL handled in the event break before the insertion clears recording_game.
  store_table(1, kFifty);
  store_table(2, kEmpty);
  boot();
  host.run_until(10);
  host.at(100, [this] {
    m.engine.score = 45;
    m.records.recording_game = 1;
    // Scheduled for the moment already reached, so it waits until save_hiscore next lets events
    // run. By then the game number must have been taken over, or the entry would have no table to
    // go to.
    host.at(100, [this] {
      m.clock.acl_state = 1;
      m.records.recording_game = 0;
    });
    save_hiscore(m);
  });
  expect_name_dialog("ann", "ANN");
  host.run_until(3000);
  // Element 1 is rank 2: 45 lies between 50 and 40.
  EXPECT_EQ(table(1)[1], (std::pair<std::string, int>{"ANN", 45}));
  EXPECT_EQ(table(2), kEmpty);
  EXPECT_FALSE(m.scene.scores.visible);  // no screen in the ACL state
}

// --- Name dialog -------------------------------------------------------------------

TEST_F(HiscoreTest, NameDialogScript) {
  boot();
  host.run_until(10);
  const struct {
    std::vector<std::string> typed;    // answers to the name prompt, in turn
    std::vector<MsgResult> confirmed;  // answers to the confirmations, in turn
    std::string name;
  } cases[] = {
      {{"abcd"}, {MsgResult::yes}, "ABC"},
      {{"Zoë"}, {MsgResult::yes}, "ZOË"},
      {{"zoëy"}, {MsgResult::yes}, "ZOË"},
      {{"???", "xy"}, {MsgResult::yes}, "XY"},
      {{"???x", ""}, {}, "???"},  // cut to the preset, so asked again
      {{""}, {}, "???"},
      {{"ab", "cd"}, {MsgResult::no, MsgResult::yes}, "CD"},
      // Pasted control characters are dropped before the cut: a name is what shows.
      {{"\x01\x07x\x1by"}, {MsgResult::yes}, "XY"},
      {{"\ta\nb\rc\x7f"}, {MsgResult::yes}, "ABC"},
      {{"a\xc2\x85\xe2\x80\xa8\xe2\x80\xae"
        "bcd"},
       {MsgResult::yes},
       "ABC"},                        // NEL, line separator, right-to-left override
      {{"\x01\x02\x03"}, {}, "???"},  // nothing left: as an empty answer
  };
  for (const auto& c : cases) {
    // The logs of prompts and messages run on through the whole test, so they are emptied to count
    // for this row alone.
    host.input_prompts.clear();
    host.messages.clear();
    for (const std::string& t : c.typed) host.answer_input("type your name", t);
    for (MsgResult r : c.confirmed) host.answer_message("Is this correct?", r);
    // Removes the name left by the previous row, which could otherwise pass for this row's result.
    m.records.entered_name.clear();
    host.at(host.now() + 1, [this] { ask_name(m); });
    host.run_for(10);
    EXPECT_EQ(m.records.entered_name, c.name) << c.typed.front();
    // Every confirmation listed must have been asked for and no other, which also shows that empty
    // and preset answers get none.
    EXPECT_EQ(host.messages.size(), c.confirmed.size()) << c.typed.front();
    for (const MessageBox& b : host.messages) {
      EXPECT_EQ(b.caption, "Name confirmation:");
      EXPECT_EQ(b.icon, MsgIcon::question);
      EXPECT_EQ(b.buttons, MsgButtons::yes_no);
      // With No as the default button, pressing Enter at once leads back to the prompt instead of
      // accepting the name.
      EXPECT_EQ(b.default_button, MsgResult::no);
    }
    for (const std::string& p : host.input_prompts) {
      EXPECT_EQ(p, "Please, type your name (three characters max.)");
    }
  }
}

TEST_F(HiscoreTest, NameDialogPausesJoystickPolling) {
  boot();
  host.run_until(10);
  for (int use : {1, 0}) {
    m.input.use_joystick = use;
    // The poll is switched on in both rounds, even with use_joystick at 0. This shows that its
    // state after the dialog follows use_joystick and not whether it was running before.
    host.at(host.now() + 1, [this] { host.enable_timer(TimerId::t_joy, true); });
    // Starts as true so that the test fails if the check inside the dialog never runs.
    bool polled_during = true;
    // The answer takes 50 ms. The dialog opens at 2, so the look at the timer at 20 falls while it
    // is still open.
    host.answer_input("type your name", "", 50);
    host.at(host.now() + 20, [&] { polled_during = host.timer_enabled(TimerId::t_joy); });
    host.at(host.now() + 2, [this] { ask_name(m); });
    host.run_for(100);
    EXPECT_FALSE(polled_during);
    EXPECT_EQ(host.timer_enabled(TimerId::t_joy), use == 1);
  }
}

// --- Loading and damage ---------------------------------------------------------------

TEST_F(HiscoreTest, FirstRunWritesZeroBestScoresAndNoTableKeys) {
  boot();
  host.run_until(10);
  EXPECT_EQ(table(1), kEmpty);
  EXPECT_EQ(table(2), kEmpty);
  EXPECT_EQ(m.records.hiscore_a, 0);
  EXPECT_EQ(m.records.hiscore_b, 0);
  EXPECT_EQ(host.store().get("HiScores", "GameA"), "0");
  EXPECT_EQ(host.store().get("HiScores", "GameB"), "0");
  // Searches the log from its very beginning: a start without tables must leave their sections
  // unwritten and not store empty ones.
  for (const std::string& k : keys_written(0)) {
    EXPECT_EQ(k.find("Extended_"), std::string::npos) << k;
  }
}

TEST_F(HiscoreTest, MissingRankEmptiesBothTablesAndZeroesBestScores) {
  store_table(1, kFifty);
  store_table(2, kFifty);
  host.store().set("HiScores", "GameA", "70");
  // The keys are taken out altogether, not changed. Here the stored best score of 70 is lost along
  // with the tables, both in memory and in the store.
  host.store().values.erase({"Extended_HiScores_A", "Stamp5"});
  host.store().values.erase({"Extended_HiScores_B", "Stamp5"});
  boot();
  host.run_until(10);
  EXPECT_EQ(table(1), kEmpty);
  EXPECT_EQ(table(2), kEmpty);
  EXPECT_EQ(m.records.hiscore_a, 0);
  EXPECT_EQ(host.store().get("HiScores", "GameA"), "0");
}

TEST_F(HiscoreTest, BestScoresReadAndRaisedToRankOne) {
  store_table(1, kFifty);
  store_table(2, kFifty);
  host.store().set("HiScores", "GameA", "80");
  host.store().set("HiScores", "GameB", "1000");  // out of range
  boot();
  host.run_until(10);
  // 80 is more than the 50 at rank 1 and stays, since the table can only raise the best score.
  EXPECT_EQ(m.records.hiscore_a, 80);
  EXPECT_EQ(m.records.hiscore_b, 50);                        // 0, raised to the table's best
  EXPECT_EQ(host.store().get("HiScores", "GameB"), "1000");  // memory only
}

// One key of table B and the value put in its place. The rest of that rank stays as written, so
// stamp and entry no longer agree.
struct DamageCase {
  const char* label;
  const char* key;  // in table B
  const char* value;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }
};

class Damage : public HiscoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, EmptiesThatTableOnlyUntilTheNextEntryRewritesAll) {
  store_table(1, kFifty);
  store_table(2, kFifty);
  // Has to follow store_table, which would write over it, and come before boot(), which loads and
  // checks the table.
  host.store().set("Extended_HiScores_B", GetParam().key, GetParam().value);
  boot();
  host.run_until(10);
  EXPECT_EQ(table(1), kFifty);
  EXPECT_EQ(table(2), kEmpty);
  // Loading empties the table in memory only; the damaged value stays in the store until something
  // writes the tables.
  EXPECT_EQ(host.store().get("Extended_HiScores_B", GetParam().key), GetParam().value);

  const std::size_t from = host.store().write_log.size();
  expect_name_dialog("neo", "NEO");
  game_over(100, 1, 45);
  host.run_until(3000);
  // An entry in table A writes both tables, rank by rank, with A before B for each kind of key: 5
  // ranks, 3 kinds and 2 tables make 30 writes. The comparison is exact, so it also shows that no
  // best score is written: 45 does not beat the 50 taken from rank 1.
  std::vector<std::string> expected;
  for (int r = 1; r <= 5; ++r) {
    const std::string n = std::to_string(r);
    for (const char* kind : {"Score", "Name", "Stamp"}) {
      expected.push_back(std::string("Extended_HiScores_A/") + kind + n);
      expected.push_back(std::string("Extended_HiScores_B/") + kind + n);
    }
  }
  EXPECT_EQ(keys_written(from), expected);
  // Table B was empty in memory, so this write replaces its sound ranks in the store too, not just
  // the damaged one.
  for (int r = 1; r <= 5; ++r) {
    const std::string n = std::to_string(r);
    EXPECT_EQ(host.store().get("Extended_HiScores_B", "Score" + n), "0");
    EXPECT_EQ(host.store().get("Extended_HiScores_B", "Name" + n), "...");
    EXPECT_EQ(host.store().get("Extended_HiScores_B", "Stamp" + n), "0");
  }
}

INSTANTIATE_TEST_SUITE_P(Records, Damage,
                         ::testing::Values(DamageCase{"StampOfRank3", "Stamp3", "12345"},
                                           DamageCase{"NameOfRank5", "Name5", "EEF"},
                                           DamageCase{"ScoreOfRank1", "Score1", "500"},
                                           DamageCase{"StampRemoved", "Stamp2", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- Extended tables switched off, and on again --------------------------------------------

TEST_F(HiscoreTest, SwitchedOffPlacesUnnamedEntriesWithoutDialogOrScreen) {
  store_table(1, kFifty);
  store_table(2, kEmpty);
  // The setting is stored before the start, which decides from it whether the best scores are
  // compared with the tables.
  host.store().set("Setup", "Extended HiScore", "0");
  host.store().set("HiScores", "GameA", "20");
  boot();
  host.run_until(10);
  EXPECT_EQ(m.records.hiscore_a, 20);  // not raised while the tables are off
  game_over(100, 1, 35);
  host.run_until(3000);
  EXPECT_TRUE(host.input_prompts.empty());
  EXPECT_FALSE(m.scene.scores.visible);
  EXPECT_EQ(table(1)[2], (std::pair<std::string, int>{"???", 35}));
  EXPECT_EQ(host.store().get("Extended_HiScores_A", "Name3"), "???");
  // 35 beats the stored 20 and is written, although rank 1 holds 50, because the tables do not
  // count for the best score while they are off.
  EXPECT_EQ(host.store().get("HiScores", "GameA"), "35");

  host.at(3100, [this] { mnu_score_Click(m); });
  host.run_until(3200);
  EXPECT_EQ(m.records.ext_hiscores, 1);
  EXPECT_TRUE(menu_item(m, "mnu_score").checked);
  EXPECT_EQ(host.store().get("Setup", "Extended HiScore"), "1");
  EXPECT_EQ(m.records.hiscore_a, 50);                      // raised to rank 1
  EXPECT_EQ(host.store().get("HiScores", "GameA"), "35");  // in memory only
}

TEST_F(HiscoreTest, SwitchingOffHidesTheScreen) {
  boot();
  host.run_until(10);
  // With nothing stored the tables are on. The click below only toggles, so the test depends on
  // this starting state.
  ASSERT_TRUE(menu_item(m, "mnu_score").checked);
  m.scene.scores.visible = true;
  host.at(100, [this] { mnu_score_Click(m); });
  host.run_until(200);
  EXPECT_EQ(m.records.ext_hiscores, 0);
  EXPECT_FALSE(menu_item(m, "mnu_score").checked);
  EXPECT_FALSE(m.scene.scores.visible);
  EXPECT_EQ(host.store().get("Setup", "Extended HiScore"), "0");
}

// --- Resets -------------------------------------------------------------------------------

TEST_F(HiscoreTest, ResetEmptiesAndWritesBothTables) {
  store_table(1, kFifty);
  store_table(2, kFifty);
  boot();
  host.run_until(10);
  host.at(100, [this] { reset_hiscores(m); });
  host.run_until(200);
  EXPECT_EQ(table(1), kEmpty);
  EXPECT_EQ(table(2), kEmpty);
  EXPECT_EQ(m.records.hiscore_a, 0);
  EXPECT_EQ(host.store().get("HiScores", "GameB"), "0");
  // Unlike damage found on loading, a reset reaches the store at once, without waiting for the
  // next entry.
  for (const char* section : {"Extended_HiScores_A", "Extended_HiScores_B"}) {
    EXPECT_EQ(host.store().get(section, "Score1"), "0");
    EXPECT_EQ(host.store().get(section, "Name1"), "...");
    EXPECT_EQ(host.store().get(section, "Stamp1"), "0");
  }
  // The emptied tables load as valid, not as missing.
  Machine next(host);
  host.at(300, [&] { load_hiscores(next); });
  host.run_until(400);
  EXPECT_EQ(next.records.ext_a.name[1], "...");
}

}  // namespace
}  // namespace vz::test
