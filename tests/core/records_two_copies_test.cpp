// SPDX-License-Identifier: MIT
// Two copies of the program at once on one settings file: two machines, each with a
// store of its own on the same file, as two processes have.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "posix/ini_store.h"
#include "records/records.h"
#include "shell/shell.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/stored_records.h"

namespace vz::test {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;  // the ranks in use, best first

class Copy {
 public:
  Copy(const TempDir& program, const std::string& settings) : store_(settings) {
    host.set_program_dir(program.str());
    host.set_local_time(10, 0, 0);
    host.use_settings(store_);
    host.start([this] {
      form_load(m);
      box_Click(m);
    });
    host.run_for(10);
  }

  // A game of `game` ends with `score`; the name is typed `answer_after` ms later.
  void game_over(int game, int score, const std::string& name, double answer_after = 0) {
    host.answer_input("type your name", name, answer_after);
    host.answer_message("Is this correct? " + name, MsgResult::yes);
    host.after(10, [this, game, score] {
      m.engine.score = score;
      m.records.recording_game = game;
      save_hiscore(m);
    });
  }
  void run(double ms) { host.run_for(ms); }

 private:
  IniStore store_;

 public:
  VirtualHost host;
  Machine m{host};
};

struct Recording {
  char copy;  // 'A' or 'B'
  int game;
  int score;
  const char* name;
  // The other copy's recordings that come while this one's name is being asked.
  std::vector<Recording> meanwhile = {};
};

struct TwoCopiesCase {
  const char* label;
  std::vector<Recording> recordings;
  Entries table_a, table_b;
  int best_a, best_b;
  friend void PrintTo(const TwoCopiesCase& c, std::ostream* os) { *os << c.label; }
};

class TwoCopies : public ::testing::TestWithParam<TwoCopiesCase> {
 protected:
  TwoCopies() {
    fill_program_dir(program);
    settings.write("Lumatik/Velmora-Zolt Simulator.ini", "[General]\nViewed=210\n");
    a = std::make_unique<Copy>(program, file());
    b = std::make_unique<Copy>(program, file());
  }
  std::string file() const { return settings.str() + "/Lumatik/Velmora-Zolt Simulator.ini"; }
  Copy& copy(char c) { return c == 'A' ? *a : *b; }

  void record(const Recording& r) {
    Copy& c = copy(r.copy);
    if (r.meanwhile.empty()) {
      c.game_over(r.game, r.score, r.name);
      c.run(3000);
      return;
    }
    c.game_over(r.game, r.score, r.name, 1000);
    c.run(500);  // the name dialog is up
    for (const Recording& other : r.meanwhile) record(other);
    c.run(3000);
  }

  Entries stored_table(IniStore& store, int game) {
    const std::string section = game == 1 ? "Extended_HiScores_A" : "Extended_HiScores_B";
    Entries out;
    for (int n = 1; n <= 5; ++n) {
      const std::string score = store.get(section, "Score" + std::to_string(n));
      if (score != "0")
        out.emplace_back(store.get(section, "Name" + std::to_string(n)), std::stoi(score));
    }
    return out;
  }

  TempDir program, settings;
  std::unique_ptr<Copy> a, b;
};

// Nothing either copy records is lost, the standard high scores never go down, and
// the tables come out as if the games had been recorded one after another.
TEST_P(TwoCopies, KeepEachOthersRecords) {
  const TwoCopiesCase& c = GetParam();
  for (const Recording& r : c.recordings) record(r);
  IniStore stored(file());
  EXPECT_EQ(stored_table(stored, 1), c.table_a);
  EXPECT_EQ(stored_table(stored, 2), c.table_b);
  EXPECT_TRUE(table_stamps_match(stored, 1));
  EXPECT_TRUE(table_stamps_match(stored, 2));
  EXPECT_EQ(stored.get("HiScores", "GameA"), std::to_string(c.best_a));
  EXPECT_EQ(stored.get("HiScores", "GameB"), std::to_string(c.best_b));
  // The copy that recorded last shows the table as stored, its own entry underlined.
  const Recording& last = c.recordings.back();
  const ScoreScreen& s = copy(last.copy).m.scene.scores;
  const Entries& shown = last.game == 1 ? c.table_a : c.table_b;
  for (int n = 1; n <= static_cast<int>(shown.size()); ++n) {
    EXPECT_EQ(s.names[n], shown[n - 1].first) << "rank " << n;
    EXPECT_EQ(s.underlined[n], s.names[n] == last.name) << "rank " << n;
  }
  EXPECT_EQ(copy(last.copy).m.records.hiscore_a, c.best_a);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TwoCopies,
    ::testing::Values(
        TwoCopiesCase{"ReviewersSequence",
                      {{'A', 1, 50, "AAA"}, {'B', 1, 30, "BBB"}, {'A', 1, 21, "CCC"}},
                      {{"AAA", 50}, {"BBB", 30}, {"CCC", 21}},
                      {},
                      50,
                      0},
        TwoCopiesCase{"EqualScoresInTheOrderRecorded",
                      {{'A', 1, 30, "AAA"}, {'B', 1, 30, "BBB"}, {'A', 1, 30, "CCC"}},
                      {{"AAA", 30}, {"BBB", 30}, {"CCC", 30}},
                      {},
                      30,
                      0},
        TwoCopiesCase{"EachGameItsOwnTable",
                      {{'A', 1, 40, "AAA"}, {'B', 2, 60, "BBB"}, {'A', 2, 10, "CCC"}},
                      {{"AAA", 40}},
                      {{"BBB", 60}, {"CCC", 10}},
                      40,
                      60},
        TwoCopiesCase{"SixEntriesTheLowestDropsOut",
                      {{'A', 1, 10, "AAA"},
                       {'B', 1, 20, "BBB"},
                       {'A', 1, 30, "CCC"},
                       {'B', 1, 40, "DDD"},
                       {'A', 1, 50, "EEE"},
                       {'B', 1, 60, "FFF"}},
                      {{"FFF", 60}, {"EEE", 50}, {"DDD", 40}, {"CCC", 30}, {"BBB", 20}},
                      {},
                      60,
                      0},
        TwoCopiesCase{"RecordedWhileTheOtherAsksTheName",
                      {{'A', 1, 40, "AAA", {{'B', 1, 70, "BBB"}, {'B', 2, 5, "CCC"}}}},
                      {{"BBB", 70}, {"AAA", 40}},
                      {{"CCC", 5}},
                      70,
                      5}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vz::test
