// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/core/engine_fixture.h"

namespace vz::test {
namespace {

// Whole games in virtual time, watched from inside the run.
class BotTest : public GameTest {
 protected:
  // Runs fn on the machine thread every `every_ms` from t on (inside the game's waits).
  void every(double t, double every_ms, std::function<void()> fn) {
    at(t, [this, t, every_ms, fn] {
      fn();
      every(t + every_ms, every_ms, fn);
    });
  }

  // What the screen and the state say must agree after every step.
  void check_invariants() {
    const EngineState& e = m.engine;
    recording_seen = std::max(recording_seen, m.records.recording_game);
    if (e.game_mode == 0) return;
    int in_play = 0;
    for (int k = -2; k <= 21; ++k) {
      if (k == 0) continue;
      const bool lit = k < 0 ? m.scene.tip_bal[-k].visible : m.scene.tipo[k].visible;
      if (lit != (e.tipo_state[k] != 0) && mismatch.empty()) {
        mismatch = "segment " + std::to_string(k) + " at " + std::to_string(host.now());
      }
      in_play += e.tipo_state[k] != 0;
    }
    max_in_play = std::max(max_in_play, in_play);
    min_jumpers_out = std::min(min_jumpers_out, e.jumpers_out);
    lower_window_used = lower_window_used || m.scene.tip_bal[2].visible;
    if (e.game_mode == 1) {
      // In Game A nobody waits long enough for the idle rule, so the count is exact
      // (while a fall is shown the fallen one is still being counted out).
      const bool falling = std::any_of(m.scene.muerto.begin() + 1, m.scene.muerto.end(),
                                       [](const Sprite& s) { return s.visible; });
      if (!falling && e.jumpers_out != in_play) ++count_mismatches;
      if (e.tipo_state[1] != 0 && e.tipo_state[2] != 0) ++adjacent_entries;
    }
  }

  // Under a hanging jumper if there is one, else under the next to arrive.
  void steer() {
    const EngineState& e = m.engine;
    if (e.game_mode == 0) return;
    int target = 0;
    for (int place : {1, 2, 3}) {
      if (!target && e.tipo_state[kCatchPoint[place]] == 1) target = place;
    }
    for (int place : {1, 3, 2}) {  // arrivals in phase order: 4, 18, 12
      if (!target && e.tipo_state[kCatchPoint[place] - 1] == 1) target = place;
    }
    if (!target || target == e.cami_pos) return;
    if (target < e.cami_pos) {
      bot_left_MouseDown(m, 1, 1, 0, 0);
      bot_left_MouseUp(m, 1, 1, 0, 0);
    } else {
      bot_right_MouseDown(m, 1, 1, 0, 0);
      bot_right_MouseUp(m, 1, 1, 0, 0);
    }
  }

  static constexpr int kCatchPoint[4] = {0, 4, 12, 18};

  std::string mismatch;
  int max_in_play = 0;
  int min_jumpers_out = 0;
  int count_mismatches = 0;
  int adjacent_entries = 0;
  bool lower_window_used = false;
  int recording_seen = 0;  // the result is handed over for recording
};

TEST_F(BotTest, PerfectPlayerInGameAPassesAThousand) {
  host.accept_unexpected_messages(true);
  start_game(1);
  every(kRelease + 1, 3, [this] {
    check_invariants();
    steer();
  });
  ASSERT_TRUE(host.run_until([&] { return m.engine.score_rolled == 1 && m.engine.score >= 10; },
                             4'000'000));
  EXPECT_EQ(m.engine.lives, 3);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_EQ(digits(), std::string(" ") + std::to_string(m.engine.score));
  EXPECT_EQ(mismatch, "");
  EXPECT_LE(max_in_play, 8);
  EXPECT_GE(max_in_play, 7);  // the top tiers do fill the screen
  EXPECT_EQ(min_jumpers_out, 0);
  EXPECT_EQ(count_mismatches, 0);
  EXPECT_EQ(adjacent_entries, 0);
  EXPECT_FALSE(lower_window_used);
}

TEST_F(BotTest, PerfectPlayerInGameBUsesBothWindows) {
  host.accept_unexpected_messages(true);
  start_game(2);
  every(kRelease + 1, 3, [this] {
    check_invariants();
    steer();
  });
  ASSERT_TRUE(host.run_until([&] { return m.engine.score >= 300; }, 2'000'000));
  EXPECT_EQ(m.engine.lives, 3);
  EXPECT_EQ(mismatch, "");
  EXPECT_TRUE(lower_window_used);
}

TEST_F(BotTest, PlayerWhoNeverMovesLosesThreeLives) {
  start_game(1);
  every(kRelease + 1, 3, [this] { check_invariants(); });
  ASSERT_TRUE(host.run_until([&] { return loop_returned_at >= 0; }, 200'000));
  // Each of the three jumpers bounces at the left, where the stretcher stands, and
  // falls at the middle.
  EXPECT_EQ(m.engine.score, 3);
  EXPECT_EQ(m.engine.lives, 0);
  EXPECT_EQ(m.engine.game_mode, 0);
  EXPECT_EQ(recording_seen, 1);
  EXPECT_TRUE(m.scene.muerto[3].visible);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(m.scene.angel[k].visible) << k;
  EXPECT_TRUE(host.timer_enabled(TimerId::tim_fuego));
  EXPECT_EQ(mismatch, "");
  EXPECT_EQ(max_in_play, 1);
  EXPECT_EQ(min_jumpers_out, 0);
}

}  // namespace
}  // namespace vz::test
