// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock.h"
#include "display/display.h"
#include "engine/engine.h"
#include "shell/shell.h"
#include "tests/core/clock_fixture.h"

namespace vz::test {
namespace {

// --- Stepping the alarm ---------------------------------------------------------------------

struct StepCase {
  int hour, minute, hm;
  int hour_after, minute_after;
  const char* digits;  // the three right-hand positions
  bool leading_one, pm;
  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.digits; }
};

class AlarmStepTest : public ClockTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AlarmStepTest, StepsAndShowsTheAlarmTime) {
  const StepCase& c = GetParam();
  store_alarm(c.hour, c.minute, 0);
  boot_at(10, 0, 0);
  click(1500, DeviceButton::alarm);
  host.at(1800, [&] { al_set(m, c.hm); });
  host.run_until(1900);
  EXPECT_EQ(m.clock.alarm_hour, c.hour_after);
  EXPECT_EQ(m.clock.alarm_minute, c.minute_after);
  EXPECT_EQ(digits(), c.digits);
  EXPECT_EQ(m.scene.digit[0].visible, c.leading_one);
  const PictureBanks& b = m.display.banks;
  EXPECT_EQ(m.scene.ampm.pic, c.pm ? b.i_ampm[1] : b.i_ampm[0]);
  EXPECT_EQ(m.display.disp_ampm, c.pm ? "PM" : "AM");
  // A step also moves the animation on; showing alone does not.
  EXPECT_EQ(m.engine.jumpers_out > 0, c.hm != 0);
}

std::string step_name(const ::testing::TestParamInfo<StepCase>& info) {
  const char* const kinds[] = {"Show", "Hour", "Minute"};
  const StepCase& c = info.param;
  return kinds[c.hm] + std::string("From") + std::to_string(c.hour) + "h" +
         std::to_string(c.minute);
}

INSTANTIATE_TEST_SUITE_P(Steps, AlarmStepTest,
                         ::testing::Values(StepCase{7, 59, 2, 8, 0, "800", false, false},
                                           StepCase{23, 59, 2, 0, 0, "200", true, false},
                                           StepCase{23, 10, 1, 0, 10, "210", true, false},
                                           StepCase{11, 0, 1, 12, 0, "200", true, true},
                                           StepCase{12, 0, 1, 13, 0, "100", false, true},
                                           StepCase{9, 58, 2, 9, 59, "959", false, false},
                                           StepCase{0, 0, 0, 0, 0, "200", true, false},
                                           StepCase{22, 30, 0, 22, 30, "030", true, true}),
                         step_name);

TEST_F(ClockTest, StepsComeAtLeast190MsApart) {
  store_alarm(6, 0, 0);
  boot_at(10, 0, 0);
  click(1500, DeviceButton::alarm);  // shows the alarm time: that counts as a step
  const std::pair<double, int> steps[] = {
      {1600, 0},  // 100 ms after
      {1690, 1},  // 190 ms after
      {1800, 1},  // 110 ms after the step
      {1879, 1},  // 189 ms after
      {1880, 2},  // 190 ms after
  };
  for (const auto& [t, expected] : steps) {
    host.at(t, [&] { al_set(m, 2); });
    host.run_until(t);
    EXPECT_EQ(m.clock.alarm_minute, expected) << "at " << t;
  }
  // A release clears the stamp: the next press steps at once.
  host.at(1900, [&] {
    m.clock.alarm_step_ms = 0;
    al_set(m, 2);
  });
  host.run_until(1900);
  EXPECT_EQ(m.clock.alarm_minute, 3);
}

TEST_F(ClockTest, AlarmSetTogglesTheAlarmAndStoresItOnlyWhenLeft) {
  store_alarm(6, 45, 1);
  boot_at(10, 0, 0);
  click(1500, DeviceButton::alarm);
  host.run_until(1600);
  EXPECT_EQ(m.clock.alarm_on, 0);
  EXPECT_EQ(m.clock.alarm_set_mode, 1);
  EXPECT_EQ(bombero_picture(), 4);
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
  host.at(1800, [&] { al_set(m, 2); });
  host.run_until(1900);
  ASSERT_GT(m.engine.jumpers_out, 0);  // someone of the animation is out

  // Pressed again: armed as before, the animation gone, the stepped time kept.
  click(2100, DeviceButton::alarm);
  host.run_until(2200);
  EXPECT_EQ(m.clock.alarm_on, 1);
  EXPECT_EQ(bombero_picture(), 0);
  EXPECT_TRUE(lit_tipos().empty());
  EXPECT_FALSE(m.scene.tip_bal[1].visible);
  EXPECT_FALSE(m.scene.tip_bal[2].visible);
  EXPECT_EQ(m.engine.jumpers_out, 0);
  EXPECT_EQ(m.display.disp_digits, "06:46");
  EXPECT_EQ(host.store().get("Alarm", "Minuto"), "45");

  tap(2500, DeviceButton::time);
  host.run_until(2700);
  EXPECT_EQ(m.clock.alarm_set_mode, 0);
  EXPECT_EQ(host.store().get("Alarm", "Hora"), "6");
  EXPECT_EQ(host.store().get("Alarm", "Minuto"), "46");
  EXPECT_EQ(host.store().get("Alarm", "Active"), "1");
  EXPECT_EQ(m.display.disp_digits, "10:00");
  EXPECT_EQ(bombero_picture(), 3);
}

// What ends ALARM set mode while a step is held with the mouse.
enum class Ender { time, game_a, acl };
struct HoldCase {
  const char* name;
  Ender ender;
  friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class AlarmHoldTest : public ClockTest, public ::testing::WithParamInterface<HoldCase> {};

// The hold stops with ALARM set mode, whatever ended it: the alarm in force stays
// the one stored and nothing more is drawn over what follows.
TEST_P(AlarmHoldTest, EndsWithAlarmSetMode) {
  store_alarm(5, 0, 0);
  boot_at(10, 0, 0);
  click(1500, DeviceButton::alarm);
  press(2000, DeviceButton::right);  // steps at once, then every 190 ms or so
  switch (GetParam().ender) {
    case Ender::time:
      key(2900, 51);
      break;
    case Ender::game_a:
      key_down(2900, 49);  // the press alone ends it; the game starts on the release
      break;
    case Ender::acl:
      host.answer_message("Do you want to reset extended high scores too?", MsgResult::no);
      click(2900, DeviceButton::acl);
      break;
  }
  release(6000, DeviceButton::right);
  host.run_until(2800);
  ASSERT_GT(m.clock.alarm_minute, 1) << "the hold did not repeat";
  host.run_until(3500);  // ACL's dark pause is over too
  ASSERT_EQ(m.clock.alarm_set_mode, 0);
  const int minute = m.clock.alarm_minute;
  const std::string shown = m.display.disp_digits;
  const EngineState animation = m.engine;
  host.run_until(5900);
  EXPECT_EQ(m.clock.alarm_minute, minute);
  EXPECT_EQ(host.store().get("Alarm", "Minuto"), std::to_string(minute));
  EXPECT_EQ(m.display.disp_digits, shown);
  // The ALARM set animation moves no more (the demonstration has jumpers of its own).
  EXPECT_EQ(m.engine.jumpers_out, animation.jumpers_out);
  for (int k = TipoStates::kFirst; k <= TipoStates::kLast; ++k) {
    EXPECT_EQ(m.engine.tipo_state[k], animation.tipo_state[k]) << "position " << k;
  }
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fin_inalset));
}

INSTANTIATE_TEST_SUITE_P(Enders, AlarmHoldTest,
                         ::testing::Values(HoldCase{"Time", Ender::time},
                                           HoldCase{"GameAPressed", Ender::game_a},
                                           HoldCase{"Acl", Ender::acl}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Busy {
  const char* name;
  int game_mode, recording_game, alarm_ringing;
  friend void PrintTo(const Busy& c, std::ostream* os) { *os << c.name; }
};

class AlarmSetIgnoredTest : public ClockTest, public ::testing::WithParamInterface<Busy> {};

TEST_P(AlarmSetIgnoredTest, DoesNothing) {
  const Busy& c = GetParam();
  store_alarm(6, 45, 1);
  boot_at(10, 0, 0);
  host.run_until(1400);
  m.engine.game_mode = c.game_mode;
  m.records.recording_game = c.recording_game;
  m.clock.alarm_ringing = c.alarm_ringing;
  click(1500, DeviceButton::alarm);
  host.run_until(1600);
  EXPECT_EQ(m.clock.alarm_set_mode, 0);
  EXPECT_EQ(m.clock.alarm_on, 1);
  EXPECT_TRUE(host.timer_enabled(TimerId::tim_fuego));
}

INSTANTIATE_TEST_SUITE_P(Situations, AlarmSetIgnoredTest,
                         ::testing::Values(Busy{"Game", 1, 0, 0}, Busy{"Recording", 0, 1, 0},
                                           Busy{"Ringing", 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The ALARM set animation -------------------------------------------------------------------

TEST_F(ClockTest, FirstAnimationJumperWaitsOnTheLowerBalcony) {
  boot_at(10, 0, 0);
  for (double coin : {0.0, 0.9}) {
    host.push_random({coin});
    host.at(host.now() + 100, [&] {
      m.engine.tipo_state.clear();
      m.engine.jumpers_out = 0;
      do_blanc(m);
      al_set_addtipo(m);
    });
    host.run_for(200);
    EXPECT_EQ(m.engine.tipo_state[-2], 3) << "coin " << coin;
    EXPECT_EQ(m.engine.tipo_state[-1], 0);
    EXPECT_TRUE(m.scene.tip_bal[2].visible);
    EXPECT_EQ(m.engine.jumpers_out, 1);
  }
}

TEST_F(ClockTest, AnimationNeverHasMoreThanFourJumpersOut) {
  boot_at(10, 0, 0);
  click(1000, DeviceButton::alarm);
  int most = 0;
  bool counted_right = true;
  for (int i = 0; i < 2000; ++i) {
    host.at(1200 + i * 200, [&, i] {
      al_set(m, 1 + i % 2);
      int lit = static_cast<int>(lit_tipos().size());
      for (int k = 1; k <= 2; ++k) lit += m.scene.tip_bal[k].visible;
      most = std::max(most, lit);
      counted_right = counted_right && lit == m.engine.jumpers_out;
    });
  }
  host.run_until(1200 + 2000 * 200);
  EXPECT_EQ(m.clock.alarm_set_mode, 1);
  EXPECT_TRUE(counted_right);
  EXPECT_GE(most, 3);
  EXPECT_LE(most, 4);
}

// --- Ringing -----------------------------------------------------------------------------------

struct LeaveCase {
  const char* name;
  int steps;  // minute steps from 7:58, made at 7:58
  bool rings_at_759;
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class AlarmLeaveTest : public ClockTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(AlarmLeaveTest, SetWithTimeRingsOnlyInALaterMinute) {
  const LeaveCase& c = GetParam();
  store_alarm(7, 58, 0);
  boot_at(7, 58, 10);
  click(1000, DeviceButton::alarm);
  for (int i = 0; i < c.steps; ++i) host.at(1300 + i * 300, [&] { al_set(m, 2); });
  tap(3000, DeviceButton::time);
  EXPECT_FALSE(run_until_seen([&] { return ringing(); }, when(7, 59, 0) - 1));
  EXPECT_EQ(run_until_seen([&] { return ringing(); }, when(8, 0, 0)), c.rings_at_759);
}

INSTANTIATE_TEST_SUITE_P(Minutes, AlarmLeaveTest,
                         ::testing::Values(LeaveCase{"CurrentMinute", 0, false},
                                           LeaveCase{"NextMinute", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, RingSwingsTheBellForTheRestOfTheMinute) {
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50);
  ASSERT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 1)));
  EXPECT_GE(host.now(), when(7, 59, 0));
  std::set<int> pictures;
  while (host.now() < when(7, 59, 59)) {
    host.run_for(100);
    pictures.insert(bombero_picture());
    ASSERT_TRUE(ringing()) << "stopped at " << host.now();
  }
  // The lowered bell (1) shows while the ring sound plays, which takes no time here.
  EXPECT_TRUE(pictures.count(0));
  for (int picture : pictures) EXPECT_TRUE(picture == 0 || picture == 1) << picture;
  // The turn under way when the minute ends (0.75 s and the ring sound) finishes first.
  ASSERT_TRUE(run_until_seen([&] { return !ringing(); }, when(8, 0, 2)));
  host.run_for(10);
  EXPECT_EQ(bombero_picture(), 3);
  EXPECT_EQ(m.display.disp_digits, "08:00");
}

TEST_F(ClockTest, TimeStopsTheRingForTheRestOfTheMinute) {
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50);
  ASSERT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 2)));
  tap(when(7, 59, 10), DeviceButton::time);
  EXPECT_TRUE(run_until_seen([&] { return !ringing(); }, when(7, 59, 12)));
  host.run_until(when(7, 59, 12));
  EXPECT_EQ(m.display.disp_digits, "07:59");
  EXPECT_EQ(bombero_picture(), 3);
  EXPECT_FALSE(run_until_seen([&] { return ringing(); }, when(8, 0, 30)));
}

TEST_F(ClockTest, NothingRingsUnderTheStartPicture) {
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50, false);
  EXPECT_FALSE(run_until_seen([&] { return ringing(); }, when(7, 59, 30)));
  host.at(when(7, 59, 30), [&] { box_Click(m); });
  EXPECT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 31.1)));
}

TEST_F(ClockTest, DuringAGameTheBellSwingsSilentlyAndTheRingFollows) {
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50);
  host.at(when(7, 58, 55), [&] {
    start_game(m);
    m.clock.alarm_done = 1;  // left over from a ring on an earlier day
  });
  // The game loop's passes, each checking the alarm.
  std::vector<std::pair<double, int>> passes;
  for (double s = 56; s < 80; s += 0.6) {
    host.at(when(7, 58, s), [&] {
      ver_alarm_ingame(m);
      passes.emplace_back(host.now(), bombero_picture());
    });
  }
  host.run_until(when(7, 59, 20));
  std::set<int> before, during;
  for (const auto& [t, picture] : passes) (t < when(7, 59, 0) ? before : during).insert(picture);
  EXPECT_EQ(before, std::set<int>{-1});
  EXPECT_EQ(during, (std::set<int>{0, 1}));
  EXPECT_EQ(m.clock.alarm_done, 0);
  EXPECT_FALSE(ringing());

  host.at(when(7, 59, 20), [&] { end_game(m); });
  EXPECT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 21.1)));
}

TEST_F(ClockTest, TheAlarmRingsAgainTheNextDay) {
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50);
  ASSERT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 2)));
  tap(when(7, 59, 5), DeviceButton::time);
  ASSERT_TRUE(run_until_seen([&] { return !ringing(); }, when(7, 59, 7)));
  // A day later, the clock having run all the while.
  EXPECT_FALSE(run_until_seen([&] { return ringing(); }, when(7, 59, 0, 1) - 1, 60'000));
  EXPECT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 1, 1)));
}

// The ring runs inside a clock tick for the rest of its minute. The ticks that fall
// due meanwhile come as one, as soon as the ring is over; ACL stops the clock, so
// after an ACL in the ring none comes.
TEST_F(ClockTest, TickDueDuringTheRingComesOnceAfterIt) {
  host.store().set("Setup", "Extended HiScore", "0");
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50);
  struct Tick {
    double start, end;
  };
  std::vector<Tick> ticks;
  host.bind_timer(TimerId::tim_fuego, [&] {
    const double start = host.now();
    tim_fuego_Timer(m);
    ticks.push_back({start, host.now()});
  });
  host.run_until(when(8, 0, 5));
  const auto ring = std::find_if(ticks.begin(), ticks.end(),
                                 [](const Tick& t) { return t.end - t.start > 50'000; });
  ASSERT_NE(ring, ticks.end());
  ASSERT_GE(ticks.end() - ring, 3);
  EXPECT_DOUBLE_EQ(ring[1].start, ring[0].end);  // at once
  EXPECT_GT(ring[2].start, ring[1].end);         // and once
}

TEST_F(ClockTest, AclInTheRingLeavesNoTickBehind) {
  host.store().set("Setup", "Extended HiScore", "0");
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50);
  int ticks = 0;
  host.bind_timer(TimerId::tim_fuego, [&] {
    ++ticks;
    tim_fuego_Timer(m);
  });
  ASSERT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 1)));
  const int before = ticks;
  click(host.now() + 1500, DeviceButton::acl);  // a tick has fallen due by then
  host.run_for(5000);
  EXPECT_FALSE(ringing());
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(digits(), "200");
  EXPECT_EQ(lit_tipos().size(), 21u);
}

// ACL pressed while the ring sound plays: the ring ends and the ACL display stays whole.
TEST_F(ClockTest, AclDuringTheRingKeepsEverySegmentLit) {
  host.store().set("Setup", "Extended HiScore", "0");
  store_alarm(7, 59, 1);
  boot_at(7, 58, 50);
  ASSERT_TRUE(run_until_seen([&] { return ringing(); }, when(7, 59, 1)));
  // The bell is lowered 750 ms into the ring and the ring sound starts.
  click(host.now() + 760, DeviceButton::acl);
  ASSERT_TRUE(run_until_seen([&] { return !ringing(); }, when(7, 59, 10)));
  host.run_for(1000);
  EXPECT_EQ(m.clock.acl_state, 1);
  EXPECT_EQ(bombero_picture(), 2);
  EXPECT_EQ(m.scene.s_fuego.pic, m.display.banks.i_fuego[8]);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(stretcher_at(k));
  EXPECT_EQ(lit_tipos().size(), 21u);
  EXPECT_TRUE(m.scene.tip_bal[1].visible && m.scene.tip_bal[2].visible);
}

}  // namespace
}  // namespace vz::test
