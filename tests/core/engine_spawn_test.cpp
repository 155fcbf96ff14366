// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/engine_fixture.h"

namespace vz::test {
namespace {

using SpawnTest = GameTest;

// Where the newcomer is expected. Upper stands for tipo_state[-1] with tip_bal[1], lower for
// tipo_state[-2] with tip_bal[2].
enum Window { none, upper, lower };

// One call of addtipo: the engine state before it, the random draws it is fed, and what it must
// leave behind.
struct SpawnCase {
  const char* what;
  int game;
  int score, rolled, in_play, hold;
  // 0 means the window is empty. A value above 0 is the countdown of somebody already waiting
  // there.
  int upper_slot, lower_slot;  // tipo_state(-1), tipo_state(-2) before
  // Handed out in this order, so a draw's position decides what it affects. With 250 points and
  // one in play in Game B, a third draw of 0.6 gives the lower window and 0.4 the upper.
  std::vector<double> draws;
  // Expected:
  Window placed;
  // Compared only when somebody is placed; rows that expect none carry an unused 0.
  int countdown;
  int draws_used;
  // With 400 points the hold stays at 3 in play and ends at 2; with 300 it stays at 2 and ends at
  // 1.
  int hold_after;
};

// clang-format off
const SpawnCase kCases[] = {
    {"nobody in play, Game A",          1,   0, 0, 0, 1, 0, 0, {0.9},                 upper, 2, 1, 0},
    {"nobody in play, Game B",          2,   0, 0, 0, 0, 0, 0, {0.0},                 lower, 2, 1, 0},
    {"nobody counted, lower taken",     2,   0, 0, 0, 0, 0, 3, {0.9},                 upper, 2, 1, 0},
    {"below 10: one at a time",         1,   9, 0, 1, 0, 0, 0, {},                    none,  0, 0, 0},
    {"10: first chance",                1,  10, 0, 1, 0, 0, 0, {0.0, 0.5, 0.9},       upper, 2, 3, 0},
    {"10: chance missed",               1,  10, 0, 1, 0, 0, 0, {0.0, 0.9},            none,  0, 2, 0},
    {"19: too many, draw still made",   1,  19, 0, 2, 0, 0, 0, {0.0, 0.5},            none,  0, 2, 0},
    {"20: room for a third",            1,  20, 0, 2, 0, 0, 0, {0.0, 0.5, 0.9},       upper, 2, 3, 0},
    {"250: second chance",              1, 250, 0, 3, 0, 0, 0, {0.0, 0.0, 0.34, 0.0}, upper, 2, 4, 0},
    {"250: both chances missed",        1, 250, 0, 3, 0, 0, 0, {0.0, 0.0, 0.0},       none,  0, 3, 0},
    {"250: upper window taken",         1, 250, 0, 3, 0, 2, 0, {0.0, 0.5, 0.9},       none,  0, 3, 0},
    {"Game A never uses the lower",     1, 250, 0, 1, 0, 0, 0, {0.99, 0.5, 0.6},      upper, 2, 3, 0},
    {"Game B lower, long wait",         2, 250, 0, 1, 0, 0, 0, {0.99, 0.5, 0.6},      lower, 6, 3, 0},
    {"Game B lower, many in play",      2, 250, 0, 2, 0, 0, 0, {0.99, 0.5, 0.6},      lower, 7, 3, 0},
    {"Game B lower draw says upper",    2, 250, 0, 1, 0, 0, 0, {0.99, 0.5, 0.4},      upper, 2, 3, 0},
    {"upper about to jump, long wait",  2, 250, 0, 1, 0, 2, 0, {0.99, 0.5, 0.6},      lower, 6, 3, 0},
    {"upper about to jump, short wait", 2, 250, 0, 1, 0, 2, 0, {0.5, 0.5, 0.6},       none,  0, 3, 0},
    {"upper not about to jump",         2, 250, 0, 1, 0, 3, 0, {0.99, 0.5, 0.6},      none,  0, 3, 0},
    {"lower wait at least 2",           2,  15, 0, 1, 0, 0, 0, {0.0, 0.5, 0.6},       lower, 2, 3, 0},
    {"hold at 400 with 3 in play",      1, 400, 0, 3, 1, 0, 0, {},                    none,  0, 0, 1},
    {"hold at 400 ends at 2 in play",   1, 400, 0, 2, 1, 0, 0, {0.0, 0.0, 0.0},       none,  0, 3, 0},
    {"hold at 300 with 2 in play",      1, 300, 0, 2, 1, 0, 0, {},                    none,  0, 0, 1},
    {"hold at 300 ends at 1 in play",   1, 300, 0, 1, 1, 0, 0, {0.0, 0.5, 0.9},       upper, 2, 3, 0},
    {"hold at exactly 350",             1, 350, 0, 1, 1, 0, 0, {},                    none,  0, 0, 1},
    {"wrapped: top tier at 5 points",   1,   5, 1, 6, 0, 0, 0, {0.0, 0.1, 0.9},       upper, 2, 3, 0},
    {"top tier second chance",          1, 935, 0, 7, 0, 0, 0, {0.0, 0.9, 0.5, 0.9}, upper, 2, 4, 0},
    {"top tier: eight at most",         1, 935, 0, 8, 0, 0, 0, {0.0, 0.1, 0.5},       none,  0, 3, 0},
};
// clang-format on

constexpr double kSentinel = 0.123456;

TEST_F(SpawnTest, PlacementFollowsTierAndDraws) {
  boot();
  double t = 100;
  for (const SpawnCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // No row expects -1, so a callback that never ran cannot pass the in-play checks.
    int in_play_after = -1, used = 0;
    at(t, [&] {
      EngineState& e = m.engine;
      e.game_mode = c.game;
      e.score = c.score;
      // With this set, 5 points still allow a seventh jumper, while an unwrapped 9 allows one at a
      // time.
      e.score_rolled = c.rolled;
      e.jumpers_out = c.in_play;
      e.spawn_hold = c.hold;
      e.tipo_state[-1] = c.upper_slot;
      e.tipo_state[-2] = c.lower_slot;
      // The picture must agree with the slot. It also starts dark wherever a newcomer is expected,
      // so finding it lit later shows that addtipo lit it.
      m.scene.tip_bal[1].visible = c.upper_slot != 0;
      m.scene.tip_bal[2].visible = c.lower_slot != 0;
      for (double d : c.draws) host.push_random({d});
      // Ends the script with a value that no row uses as a draw.
      host.push_random({kSentinel});
      addtipo(m);
      in_play_after = e.jumpers_out;
      // What is left of the script tells how many draws were made.
      int left = 0;
      while (left <= static_cast<int>(c.draws.size()) && host.random() != kSentinel) ++left;
      // Three draws with none left give 3. Had addtipo taken the sentinel too, the count would run
      // on to 4 and give -1, which no row expects.
      used = static_cast<int>(c.draws.size()) - left;
      e.game_mode = 0;
    });
    // The callback holds references to this iteration's locals, so it has to run before the
    // iteration ends.
    host.run_until(t);
    t += 10;

    const int upper_after = m.engine.tipo_state[-1], lower_after = m.engine.tipo_state[-2];
    switch (c.placed) {
      case none:
        EXPECT_EQ(upper_after, c.upper_slot);
        EXPECT_EQ(lower_after, c.lower_slot);
        EXPECT_EQ(in_play_after, c.in_play);
        break;
      case upper:
        EXPECT_EQ(upper_after, c.countdown);
        EXPECT_EQ(lower_after, c.lower_slot);
        EXPECT_TRUE(m.scene.tip_bal[1].visible);
        // Goes up by exactly one, even from 0 with the lower window already taken.
        EXPECT_EQ(in_play_after, c.in_play + 1);
        break;
      case lower:
        EXPECT_EQ(lower_after, c.countdown);
        EXPECT_EQ(upper_after, c.upper_slot);
        EXPECT_TRUE(m.scene.tip_bal[2].visible);
        EXPECT_EQ(in_play_after, c.in_play + 1);
        break;
    }
    // Catches a changed number of draws even when the placement is right: at 19 points with 2 in
    // play nobody can come, yet two draws are made.
    EXPECT_EQ(used, c.draws_used);
    EXPECT_EQ(m.engine.spawn_hold, c.hold_after);
  }
}

}  // namespace
}  // namespace vz::test
