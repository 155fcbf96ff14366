// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "display/views.h"
#include "tests/core/engine_fixture.h"

namespace vz::test {
namespace {

using StartTest = GameTest;

struct GameButton {
  int game;
  DeviceButton button;
};

class GameButtonTest : public GameTest, public ::testing::WithParamInterface<GameButton> {};

TEST_P(GameButtonTest, PressShowsTheBestScoreAndReleaseStarts) {
  const GameButton c = GetParam();
  boot();
  at(50, [&] {
    m.records.hiscore_a = 42;
    m.records.hiscore_b = 7;
    m.clock.game_over_at = 1234;
    m.scene.scores.visible = true;
    m.scene.tipo[9].show();  // what a finished game left on the screen
    m.engine.tipo_state[9] = 1;
  });
  press(100, c.button);
  host.run_until(150);
  EXPECT_EQ(digits(), c.game == 1 ? " 42" : "  7");
  EXPECT_TRUE(m.scene.sgame[c.game].visible);
  EXPECT_FALSE(m.scene.sgame[3 - c.game].visible);
  EXPECT_FALSE(m.scene.tipo[9].visible);
  EXPECT_FALSE(m.scene.scores.visible);
  EXPECT_TRUE(stretcher_at(1));
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
  EXPECT_EQ(m.clock.game_over_at, kNoReturnPending);
  EXPECT_EQ(m.clock.time_mode, 0);
  EXPECT_EQ(m.engine.game_mode, 0);

  release(200, c.button);
  host.run_until(250);
  EXPECT_EQ(m.engine.game_mode, c.game);
  EXPECT_EQ(digits(), "  0");
  EXPECT_EQ(m.display.disp_digits, "000");
  EXPECT_EQ(m.engine.tipo_state[9], 0);
  EXPECT_EQ(m.engine.lives, 3);
  EXPECT_EQ(m.engine.step_ms, 200);
  EXPECT_EQ(m.engine.game_a_down + m.engine.game_b_down, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, GameButtonTest,
                         ::testing::Values(GameButton{1, DeviceButton::game_a},
                                           GameButton{2, DeviceButton::game_b}));

TEST_F(StartTest, PressDuringAGameOnlyMovesTheButton) {
  start_game(1);
  host.run_until(2000);
  const TipoStates before = m.engine.tipo_state;
  tap(2010, DeviceButton::game_a, 20);
  tap(2010, DeviceButton::game_b, 20);
  host.run_until(2020);
  EXPECT_EQ(m.scene.bot_func_a.pic, m.display.banks.i_botfunc[1]);
  host.run_until(2050);
  EXPECT_EQ(m.scene.bot_func_a.pic, m.display.banks.i_botfunc[0]);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_TRUE(m.scene.sgame[1].visible);
  for (int k = -2; k <= 21; ++k) EXPECT_EQ(m.engine.tipo_state[k], before[k]) << k;
  EXPECT_EQ(loop_returned_at, -1);
}

TEST_F(StartTest, SecondGameButtonIsIgnoredWhileTheFirstIsHeld) {
  boot();
  press(100, DeviceButton::game_a);
  press(150, DeviceButton::game_b);
  release(200, DeviceButton::game_b);
  host.run_until(250);
  EXPECT_TRUE(m.scene.sgame[1].visible);
  EXPECT_FALSE(m.scene.sgame[2].visible);
  EXPECT_EQ(m.engine.game_mode, 0);
  release(300, DeviceButton::game_a);
  host.run_until(350);
  EXPECT_EQ(m.engine.game_mode, 1);
}

TEST_F(StartTest, GameWaitsForTimeToBeLetGo) {
  boot();
  at(50, [&] { m.clock.time_held = 1; });
  tap(100, DeviceButton::game_a);
  at(1000, [&] {  // as the TIME release does
    m.clock.time_held = 0;
    m.clock.start_pending = 0;
  });
  tap(500, DeviceButton::game_b);  // ignored while the start is pending
  host.run_until(900);
  EXPECT_EQ(m.engine.game_mode, 0);
  EXPECT_EQ(m.clock.start_pending, 1);
  host.run_until(1001);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_FALSE(m.scene.sgame[2].visible);
}

struct StartInterruption {
  const char* name;
  bool waits_for_time;  // the game button's release waits for TIME to be let go
  DeviceButton button;  // pressed meanwhile (TIME: pressed again, as auto-repeat does)
  friend void PrintTo(const StartInterruption& c, std::ostream* os) { *os << c.name; }
};

class StartInterruptionTest : public GameTest,
                              public ::testing::WithParamInterface<StartInterruption> {};

// While a game start is under way (the game button held down, or its release waiting
// for TIME), TIME, ALARM set and ACL do nothing: the game then starts as usual, with
// the clock stopped and one stretcher.
TEST_P(StartInterruptionTest, GameStartsAsUsual) {
  const StartInterruption c = GetParam();
  host.accept_unexpected_messages(true);
  boot();
  if (c.waits_for_time) {
    press(50, DeviceButton::time);
    tap(100, DeviceButton::game_a);
    if (c.button == DeviceButton::time) {
      press(300, DeviceButton::time);
    } else {
      click(300, c.button);
    }
    release(500, DeviceButton::time);
  } else {
    press(100, DeviceButton::game_a);
    click(150, c.button);
    release(200, DeviceButton::game_a);
  }
  host.run_until(600);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_EQ(m.clock.time_mode, 0);
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
  EXPECT_EQ(m.clock.alarm_set_mode, 0);
  EXPECT_EQ(m.clock.acl_state, 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(stretcher_at(k), k == 1) << k;
  EXPECT_EQ(digits(), "  0");
  host.run_until(5000);  // the clock keeps away from the score
  const int score = m.engine.score;
  ASSERT_LT(score, 10);
  EXPECT_EQ(digits(), "  " + std::to_string(score));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StartInterruptionTest,
    ::testing::Values(StartInterruption{"TimeWhileHeld", false, DeviceButton::time},
                      StartInterruption{"AlarmSetWhileHeld", false, DeviceButton::alarm},
                      StartInterruption{"AclWhileHeld", false, DeviceButton::acl},
                      StartInterruption{"TimeAgainWhileWaiting", true, DeviceButton::time},
                      StartInterruption{"AlarmSetWhileWaiting", true, DeviceButton::alarm},
                      StartInterruption{"AclWhileWaiting", true, DeviceButton::acl}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on the device face forgets TIME's press (so that a lost release cannot
// block the buttons); a game start waiting for TIME then goes on at the next TIME
// press and release.
TEST_F(StartTest, StartWaitingForALostTimeReleaseGoesOnAtTheNextTime) {
  boot();
  press(50, DeviceButton::time);
  tap(100, DeviceButton::game_a);
  at(300, [&] { marco_Click(m); });
  release(400, DeviceButton::time);
  host.run_until(450);
  EXPECT_EQ(m.engine.game_mode, 0);
  tap(500, DeviceButton::time);
  host.run_until(700);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_EQ(m.clock.time_mode, 0);
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
}

struct AclDuringAMiss {
  const char* name;
  double after_fall_ms;  // when ACL is clicked; the new game's press follows at once
  friend void PrintTo(const AclDuringAMiss& c, std::ostream* os) { *os << c.name; }
};

class AclDuringAMissTest : public GameTest, public ::testing::WithParamInterface<AclDuringAMiss> {};

// ACL while a jumper falls, then a new game's press handled right behind it (in the
// same processing of events): the ended game's miss takes no life below 0, and the
// new game starts with no miss shown, whatever the miss sequence drew meanwhile.
TEST_P(AclDuringAMissTest, NewGameStartsClean) {
  const AclDuringAMiss c = GetParam();
  start_game(1);
  const double fall = phase_at(1, 2);  // a jumper hangs at 12, the stretcher at 1
  at(fall - 100, [&] { put_tipo(12, 1); });
  click(fall + c.after_fall_ms, DeviceButton::acl);
  press(fall + c.after_fall_ms, DeviceButton::game_a);
  int lowest_lives = 3;
  host.on_frame = [&] { lowest_lives = std::min(lowest_lives, m.engine.lives); };
  release(fall + 3000, DeviceButton::game_a);
  host.run_until(fall + 3100);
  EXPECT_GE(lowest_lives, 0);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_EQ(m.engine.lives, 3);
  EXPECT_FALSE(m.scene.miss.visible);
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(m.scene.angel[k].visible) << k;
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(m.scene.muerto[k].visible) << k;
}

INSTANTIATE_TEST_SUITE_P(Moments, AclDuringAMissTest,
                         ::testing::Values(AclDuringAMiss{"AsTheJumperFalls", 0},
                                           AclDuringAMiss{"DuringTheMissSound", 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartTest, NothingStartsWhileAResultIsRecorded) {
  boot();
  at(50, [&] { m.records.recording_game = 2; });
  tap(100, DeviceButton::game_a);
  host.run_until(300);
  EXPECT_EQ(m.engine.game_mode, 0);
  EXPECT_EQ(m.engine.game_a_down, 0);
  EXPECT_FALSE(m.scene.sgame[1].visible);
  EXPECT_TRUE(host.timer_enabled(TimerId::tim_fuego));
}

struct AlarmSetCase {
  int hour, minute;  // the alarm being set; the time of day is 10:00
  int done;
};

class StartInAlarmSetTest : public GameTest, public ::testing::WithParamInterface<AlarmSetCase> {};

// The alarm does not ring in the minute it was just set to.
TEST_P(StartInAlarmSetTest, EndsAlarmSetMode) {
  const AlarmSetCase c = GetParam();
  boot();
  at(50, [&] {
    m.clock.alarm_set_mode = 1;
    m.clock.alarm_hour = c.hour;
    m.clock.alarm_minute = c.minute;
    m.clock.alarm_ringing = 1;
    m.clock.acl_state = 1;
  });
  press(100, DeviceButton::game_b);
  host.run_until(150);
  EXPECT_EQ(m.clock.alarm_set_mode, 0);
  EXPECT_EQ(m.clock.alarm_done, c.done);
  EXPECT_EQ(m.clock.alarm_ringing, 0);
  EXPECT_EQ(m.clock.acl_state, 0);
}

INSTANTIATE_TEST_SUITE_P(Minutes, StartInAlarmSetTest,
                         ::testing::Values(AlarmSetCase{10, 0, 1}, AlarmSetCase{10, 1, 0},
                                           AlarmSetCase{22, 0, 0}));

}  // namespace
}  // namespace vz::test
