// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/core/engine_fixture.h"

namespace vz::test {
namespace {

using LoopTest = GameTest;

// The first person of Game A comes to the upper window in cycle 1, jumps to 1 in
// cycle 2 and reaches 4 in phase 1 of cycle 5, where the stretcher waits (a game
// starts with it at the left). The point speeds the game up to 199.667 ms and
// costs the point sound's 60 ms.
constexpr double kArriveAt4 = 3100;
constexpr double kStep1 = 199.667;
constexpr double kLeave4 = kArriveAt4 + 60 + 2 * kStep1;  // phase 3 of the same cycle
constexpr double kArriveAt12 = kLeave4 + 7 * 3 * kStep1;  // phase 3, seven cycles later
constexpr double kResolve12 = kArriveAt12 + 2 * kStep1;   // phase 2 of the next cycle

int point_sounds(const VirtualHost& host) {
  return static_cast<int>(std::count_if(host.sounds.begin(), host.sounds.end(), [](const auto& s) {
    return s.file == "lk-vb4.DAT" && s.played;
  }));
}

TEST_F(LoopTest, JumperScoresAtTheLeftAndFallsAtTheMiddle) {
  start_game(1);
  host.run_until(phase_at(1, 1) + 1);
  EXPECT_TRUE(m.scene.tip_bal[1].visible);
  EXPECT_EQ(m.engine.jumpers_out, 1);
  host.run_until(phase_at(2, 1) + 1);
  EXPECT_FALSE(m.scene.tip_bal[1].visible);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{1}));

  host.run_until(kArriveAt4 - 1);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{3}));
  EXPECT_EQ(m.engine.score, 0);
  host.run_until(kArriveAt4 + 61);
  EXPECT_EQ(m.engine.tipo_state[4], 2);
  EXPECT_EQ(m.engine.score, 1);
  EXPECT_EQ(digits(), "  1");
  EXPECT_NEAR(m.engine.step_ms, kStep1, 1e-9);
  EXPECT_EQ(point_sounds(host), 1);

  host.run_until(kLeave4 - 0.5);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{4}));
  host.run_until(kLeave4 + 0.5);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{5}));

  host.run_until(kArriveAt12 - 0.5);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{11}));
  host.run_until(kArriveAt12 + 0.5);
  EXPECT_EQ(m.engine.tipo_state[12], 1);

  host.run_until(kResolve12 - 0.5);
  EXPECT_EQ(m.engine.tipo_state[12], 1);
  EXPECT_EQ(m.engine.lives, 3);
  host.run_until(kResolve12 + 0.5);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{}));
  EXPECT_TRUE(m.scene.muerto[3].visible && m.scene.muerto[4].visible);
  EXPECT_FALSE(m.scene.muerto[1].visible || m.scene.muerto[5].visible);
  EXPECT_EQ(m.engine.lives, 2);
  EXPECT_EQ(m.engine.score, 1);
}

TEST_F(LoopTest, LateCatchScoresOnceAndStands) {
  start_game(1);
  tap(kArriveAt12 + 100, DeviceButton::right, 50);  // under him: a catch at once
  tap(kArriveAt12 + 250, DeviceButton::left, 50);   // and away again
  host.run_until(kArriveAt12 + 200);
  EXPECT_EQ(m.engine.tipo_state[12], 2);
  EXPECT_EQ(m.engine.score, 2);
  EXPECT_EQ(point_sounds(host), 2);
  EXPECT_DOUBLE_EQ(host.sounds.back().at_ms, kArriveAt12 + 140);

  host.run_until(kResolve12 + 0.5);
  EXPECT_TRUE(stretcher_at(1));
  EXPECT_EQ(lit_tipos(), (std::vector<int>{13}));
  EXPECT_EQ(m.engine.score, 2);
  EXPECT_EQ(m.engine.lives, 3);
  EXPECT_EQ(point_sounds(host), 2);
  EXPECT_FALSE(m.scene.muerto[3].visible);
}

TEST_F(LoopTest, UpperWindowWaitsWhileTheFirstPlacesAreTaken) {
  start_game(1);
  // In cycle 3 the first jumper steps from 1 to 2, blocking a person ready to jump.
  at(phase_at(3, 1) - 100, [&] {
    m.engine.tipo_state[-1] = 1;
    m.scene.tip_bal[1].show();
    ++m.engine.jumpers_out;
  });
  host.run_until(phase_at(3, 1) + 1);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{2}));
  EXPECT_EQ(m.engine.tipo_state[-1], 1);
  EXPECT_TRUE(m.scene.tip_bal[1].visible);
  host.run_until(phase_at(4, 1) + 1);
  EXPECT_EQ(lit_tipos(), (std::vector<int>{1, 3}));
  EXPECT_FALSE(m.scene.tip_bal[1].visible);
}

TEST_F(LoopTest, IdleCyclesLetSomebodyNewCome) {
  start_game(2);
  host.run_until(kRelease + 300 + 1);  // Game B with nobody in play: before the first pause
  EXPECT_TRUE(m.scene.tip_bal[2].visible);
  EXPECT_EQ(m.engine.tipo_state[-2], 2);
  at(phase_at(1, 1) - 100, [&] { m.engine.tipo_state[-2] = 6; });  // a long wait
  // Cycles 2, 3 and 4 see no step; cycle 5 starts the count again and looks for
  // a newcomer at once.
  const double cycle_5 = phase_at(4, 3);
  host.run_until(cycle_5 - 1);
  EXPECT_FALSE(m.scene.tip_bal[1].visible);
  EXPECT_EQ(m.engine.jumpers_out, 1);
  host.run_until(cycle_5 + 1);
  EXPECT_TRUE(m.scene.tip_bal[1].visible);
  EXPECT_TRUE(m.scene.tip_bal[2].visible);
  EXPECT_EQ(m.engine.jumpers_out, 1);
}

TEST_F(LoopTest, StepTickMarksAStepEvenWhenSilent) {
  boot();
  host.at(1000, [&] {
    m.clock.acl_state = 1;
    m.engine.jumper_moved = 0;
    step_tick(m);
  });
  host.run_until(1100);
  EXPECT_EQ(m.engine.jumper_moved, 1);
  EXPECT_TRUE(host.sounds.empty());
}

struct LastLife {
  int place;        // stretcher position where he falls
  int catch_point;  // path position he hangs at
  double resolved;  // the phase that resolves it (cycle 1)
};

class LastLifeTest : public GameTest, public ::testing::WithParamInterface<LastLife> {};

TEST_P(LastLifeTest, EndsTheLoopInsideThePhase) {
  const LastLife c = GetParam();
  host.set_sound_length("lk-vbf4.DAT", 1000);
  start_game(1);
  at(c.resolved - 50, [&] {
    put_tipo(c.catch_point, 1);
    put_tipo(8, 1);
    put_tipo(15, 1);
    place_stretcher(c.place == 2 ? 3 : 2);
    m.engine.lives = 1;
  });
  host.run_until(c.resolved + 0.5);
  EXPECT_EQ(m.engine.game_mode, 0);
  EXPECT_EQ(m.records.recording_game, 1);
  EXPECT_EQ(m.engine.tipo_state[c.catch_point], 0);
  EXPECT_TRUE(m.scene.muerto[2 * c.place - 1].visible && m.scene.muerto[2 * c.place].visible);
  const std::vector<int> left = lit_tipos();

  // Game-over sound (200 ms, then the 1 s sound), the miss pauses (0.8 s and 0.3 s),
  // and the loop is gone: no further pause, no further step.
  host.run_until(c.resolved + 5000);
  EXPECT_DOUBLE_EQ(loop_returned_at, c.resolved + 200 + 1000 + 800 + 300);
  EXPECT_EQ(lit_tipos(), left);
  EXPECT_TRUE(m.scene.muerto[2 * c.place - 1].visible);  // the last picture stays
  EXPECT_TRUE(m.scene.miss.visible);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(m.scene.angel[k].visible) << k;
  EXPECT_TRUE(host.timer_enabled(TimerId::tim_fuego));
}

INSTANTIATE_TEST_SUITE_P(Places, LastLifeTest,
                         ::testing::Values(LastLife{1, 4, phase_at(1, 3)},
                                           LastLife{2, 12, phase_at(1, 2)},
                                           LastLife{3, 18, phase_at(1, 1)}));

TEST_F(LoopTest, GameEndedDuringAPauseStopsBeforeTheNextPhase) {
  start_game(1);
  at(phase_at(1, 2) - 50, [&] {
    put_tipo(8, 1);
    put_tipo(15, 1);
    m.engine.game_mode = 0;  // as ACL does
  });
  host.run_until(phase_at(3, 1));
  EXPECT_DOUBLE_EQ(loop_returned_at, phase_at(1, 2));
  EXPECT_EQ(lit_tipos(), (std::vector<int>{8, 15}));
}

// ACL in the pause before new people are asked for: nobody comes to a window, so a
// game started right after it (the press queued behind ACL's waits) begins with
// empty windows.
TEST_F(LoopTest, GameEndedBeforeNewcomersAsksForNone) {
  start_game(1);
  const double pause_start = phase_at(1, 1) - 200;
  click(pause_start + 100, DeviceButton::acl);
  press(pause_start + 150, DeviceButton::game_a);
  host.run_until(pause_start + 1000);
  EXPECT_EQ(m.engine.tipo_state[-1], 0);
  EXPECT_EQ(m.engine.jumpers_out, 0);
  EXPECT_FALSE(m.scene.tip_bal[1].visible);
  release(pause_start + 1100, DeviceButton::game_a);
  host.run_until(pause_start + 1200);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_FALSE(m.scene.tip_bal[1].visible) << "a window lit with nobody in it";
}

// A pace raised during a pause (the speed key, or a hundred scored in it) lengthens
// that pause; the phase waits for it.
TEST_F(GameTest, PaceRaisedDuringAPauseLengthensIt) {
  start_game(1);
  const double t = phase_at(1, 1);  // phase 1 of the first cycle; the pause follows
  std::vector<int> frames;          // the smoke moves once, in phase 2
  at(t + 100, [this] { m.engine.step_ms = 400; });
  for (double at_ms : {t + 150, t + 350, t + 450}) {
    at(at_ms, [this, &frames] { frames.push_back(m.display.flame_frame); });
  }
  host.run_until(t + 500);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1], frames[0]) << "phase 2 came after the pace it started with";
  EXPECT_NE(frames[2], frames[1]) << "phase 2 did not come after the raised pace";
}

}  // namespace
}  // namespace vz::test
