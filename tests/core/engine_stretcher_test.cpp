// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/engine_fixture.h"

namespace vz::test {
namespace {

using StretcherTest = GameTest;

struct PairCase {
  const char* name;
  int from;
  std::string moves;  // L/R pressed, l/r let go, 100 ms apart
  int to;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class PairRulesTest : public GameTest, public ::testing::WithParamInterface<PairCase> {};

// After a game the stretcher moves freely until the clock face comes back.
TEST_P(PairRulesTest, MovesOnePlacePerAcceptedPress) {
  const PairCase c = GetParam();
  boot();
  at(50, [&] {
    m.clock.time_mode = 0;
    m.clock.game_over_at = host.seconds_since_midnight();
    place_stretcher(c.from);
  });
  double t = 100;
  for (char mv : c.moves) {
    const DeviceButton b = mv == 'L' || mv == 'l' ? DeviceButton::left : DeviceButton::right;
    if (mv == 'L' || mv == 'R') {
      press(t, b, 1);
    } else {
      release(t, b, 1);
    }
    t += 100;
  }
  host.run_until(t);
  EXPECT_EQ(m.engine.cami_pos, c.to);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(stretcher_at(k), k == c.to) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PairRulesTest,
    ::testing::Values(PairCase{"OneRight", 2, "R", 3}, PairCase{"OneLeftAndBack", 2, "LlRr", 2},
                      PairCase{"LimitLeft", 1, "Ll", 1}, PairCase{"ToTheRightEnd", 1, "RrRrRr", 3},
                      PairCase{"OtherReleaseMovesOnInHeldDirection", 1, "RLl", 3},
                      PairCase{"OtherReleaseAndOwnRelease", 1, "RLlr", 3},
                      PairCase{"OtherReleaseAtTheEndDoesNothing", 2, "RLl", 3},
                      PairCase{"LeftHeldRightTapped", 3, "LRrl", 1},
                      PairCase{"AutoRepeatIsOneStep", 3, "LLLLl", 2},
                      PairCase{"OwnReleaseDoesNotMove", 2, "Rr", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StretcherTest, ButtonsShowTheirPressedFaces) {
  boot();
  press(100, DeviceButton::left);
  press(100, DeviceButton::right);
  press(100, DeviceButton::game_a);
  host.run_until(150);
  const PictureBanks& b = m.display.banks;
  EXPECT_EQ(m.scene.bot_left.pic, b.i_botrojo[0]);
  EXPECT_EQ(m.scene.bot_right.pic, b.i_botrojo[0]);
  EXPECT_EQ(m.scene.bot_func_a.pic, b.i_botfunc[1]);
  release(200, DeviceButton::left);
  release(200, DeviceButton::right);
  press(200, DeviceButton::game_b);  // ignored while GAME A is held, but pressed all the same
  host.run_until(250);
  EXPECT_EQ(m.scene.bot_left.pic, b.i_botrojo[1]);
  EXPECT_EQ(m.scene.bot_right.pic, b.i_botrojo[1]);
  EXPECT_EQ(m.scene.bot_func_b.pic, b.i_botfunc[1]);
  release(300, DeviceButton::game_b);
  host.run_until(350);
  EXPECT_EQ(m.scene.bot_func_b.pic, b.i_botfunc[0]);
  EXPECT_EQ(m.engine.game_mode, 0);
}

// Between the arrival at 4 (phase 1) and its resolution (phase 3).
constexpr double kHanging = phase_at(1, 2) + 50;

TEST_F(StretcherTest, PressAtTheLeftEndStillCatches) {
  start_game(1);
  at(kHanging, [&] { put_tipo(4, 1); });  // the stretcher is at the left already
  key(kHanging + 10, 81);
  host.run_until(kHanging + 100);
  EXPECT_EQ(m.engine.tipo_state[4], 2);
  EXPECT_EQ(m.engine.score, 1);
  EXPECT_TRUE(stretcher_at(1));
}

TEST_F(StretcherTest, ReleaseAtTheRightEndChecksNothing) {
  start_game(1);
  at(kHanging, [&] { place_stretcher(2); });
  key_down(kHanging + 10, 80);  // RIGHT held: to the right end
  at(kHanging + 20, [&] { put_tipo(18, 1); });
  key(kHanging + 30, 81);  // LEFT pressed and let go while RIGHT is held
  host.run_until(kHanging + 100);
  EXPECT_TRUE(stretcher_at(3));
  EXPECT_EQ(m.engine.tipo_state[18], 1);
  EXPECT_EQ(m.engine.score, 0);
  // The loop resolves him as a late catch in the next phase 1.
  host.run_until(phase_at(2, 1) + 100);
  EXPECT_EQ(m.engine.score, 1);
  EXPECT_EQ(m.engine.tipo_state[19], 1);
}

// A fall at the right place in phase 1 while another jumper hangs at 4: the miss
// sound holds the game (presses are lost), then the miss pause shows it (moves are
// drawn but catch nobody).
TEST_F(StretcherTest, MovesDuringAMissSaveNobody) {
  start_game(1);
  const double fall = phase_at(1, 1);
  at(fall - 50, [&] {
    put_tipo(3, 1);
    put_tipo(18, 1);
    place_stretcher(2);
  });
  const double hold_ends = fall + 40 + 900;
  tap(fall + 300, DeviceButton::right, 100);  // during the miss sound's hold
  host.run_until(hold_ends + 10);
  EXPECT_EQ(m.engine.tipo_state[4], 1);
  EXPECT_EQ(m.engine.cami_pos, 2);
  EXPECT_EQ(m.engine.right_down, 0);

  tap(hold_ends + 300, DeviceButton::left, 50);  // during the miss pause
  host.run_until(hold_ends + 400);
  EXPECT_EQ(m.engine.cami_pos, 1);
  EXPECT_EQ(m.engine.left_down, 0);
  EXPECT_EQ(m.engine.miss_running, 1);
  EXPECT_EQ(m.sound.sound_busy, 0);
  EXPECT_TRUE(stretcher_at(1));
  EXPECT_EQ(m.engine.tipo_state[4], 1);
  EXPECT_EQ(m.engine.score, 0);

  // Phase 3 comes two pauses after the miss and finds him caught late.
  const double phase_3 = hold_ends + 800 + 300 + 2 * 200;
  host.run_until(phase_3 - 1);
  EXPECT_EQ(m.engine.score, 0);
  host.run_until(phase_3 + 100);
  EXPECT_EQ(m.engine.score, 1);
  EXPECT_EQ(m.engine.tipo_state[5], 1);
  EXPECT_EQ(m.engine.lives, 2);
}

TEST_F(StretcherTest, AlarmSetHoldRepeatsOnlyForAHeldMouseButton) {
  boot();
  at(50, [&] { m.clock.alarm_set_mode = 1; });
  press(100, DeviceButton::left, 0);
  release(1075, DeviceButton::left, 0);
  host.run_until(1050);
  EXPECT_EQ(m.engine.al_left_held, 1);
  EXPECT_NEAR(m.engine.al_repeat, 1.9, 1e-9);  // one tick per 50 ms
  host.run_until(1200);
  EXPECT_EQ(m.engine.al_left_held, 0);
  EXPECT_NEAR(m.engine.al_repeat, 2.0, 1e-9);  // the loop ended at the release

  key_down(1300, 80);  // the keyboard's own repeat stands in for the loop
  host.run_until(1600);
  EXPECT_EQ(m.engine.al_right_held, 1);
  EXPECT_EQ(m.engine.al_repeat, 0);
  at(1650, [&] { m.clock.alarm_step_ms = 123; });
  key_up(1700, 80);
  host.run_until(1800);
  EXPECT_EQ(m.engine.al_right_held, 0);
  EXPECT_EQ(m.clock.alarm_step_ms, 0);
  EXPECT_EQ(m.engine.cami_pos, 2);  // setting the alarm never moves the stretcher
}

}  // namespace
}  // namespace vz::test
