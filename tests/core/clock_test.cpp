// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "clock/clock.h"
#include "display/display.h"
#include "engine/engine.h"
#include "tests/core/clock_fixture.h"

namespace vz::test {
namespace {

// --- The tick in each situation -----------------------------------------------------

struct Situation {
  // Doubles as the suffix of the gtest name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  std::function<void(Machine&)> enter;  // runs on the machine thread
  // Expected state of tim_fuego once enter has run. A running timer ticks at 1976, so this also
  // decides whether the flame must have moved.
  bool timer_on;
  bool direct_tick;  // the tick is run by a stretcher move, not by the timer
  // Judged by a "--:--" planted in disp_digits: a tick that writes the time replaces it.
  bool redraws_time;
  // Judged by demo_idx_1 differing between 1600 and 2100.
  bool steps_demo;
  bool rings;  // in the alarm minute the tick starts the ring
  // gtest finds this by argument lookup and prints the name in failure messages instead of the raw
  // bytes of the struct.
  friend void PrintTo(const Situation& c, std::ostream* os) { *os << c.name; }
};

class ClockTickTest : public ClockTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(ClockTickTest, MovesOnlyWhatTheSituationAllows) {
  const Situation& sit = GetParam();
  // Written before boot_at so that the start reads it. With the extended tables off, ACL asks no
  // question, which would need a queued answer here.
  host.store().set("Setup", "Extended HiScore", "0");
  boot_at(10, 0, 0);
  // Entered between the ticks at 988 and 1976, so the situation has settled by 1600 and no timer
  // tick falls before the values are noted.
  host.at(1100, [&] { sit.enter(m); });
  host.run_until(1600);
  // Plants a text that no time can produce; a redraw is then noticed even though the time still
  // reads 10:00.
  m.display.disp_digits = "--:--";
  const int flame = m.display.flame_prev;
  const int demo_1 = m.clock.demo_idx_1;
  const auto before = segments();
  // Calls the handler by hand, because in this situation the timer itself is off.
  if (sit.direct_tick) host.at(1800, [&] { tim_fuego_Timer(m); });
  host.run_until(2100);  // the timer ticks at 1976

  EXPECT_EQ(host.timer_enabled(TimerId::tim_fuego), sit.timer_on);
  EXPECT_EQ(m.display.disp_digits != "--:--", sit.redraws_time);
  EXPECT_EQ(m.display.flame_prev != flame, sit.timer_on || sit.direct_tick);
  EXPECT_EQ(m.clock.demo_idx_1 != demo_1, sit.steps_demo);
  // With no tick from either source, the whole set of segments must be unchanged, not just the
  // fields checked above.
  if (!sit.timer_on && !sit.direct_tick) {
    EXPECT_EQ(segments(), before);
  }

  // Now it is the alarm minute.
  m.clock.alarm_hour = 10;
  // The clock started at 10:00:00 and the run ends at 3.1 seconds, so it is still 10:00 when the
  // next tick compares the times.
  m.clock.alarm_minute = 0;
  m.clock.alarm_on = 1;
  m.clock.alarm_done = 0;
  if (sit.direct_tick) host.at(2200, [&] { tim_fuego_Timer(m); });
  host.run_until(3100);  // the timer ticks at 2964
  // A stopped timer cannot start the ring, and the direct tick during a game must not start it
  // either.
  EXPECT_EQ(m.clock.alarm_ringing, sit.rings ? 1 : 0);
}

// TimeHeld differs from Clock in one column: ticks go on and the alarm may ring, but the time is
// not redrawn. GameStretcherMove enters the same state as Game and differs in the tick made by the
// test. AfterGame calls end_game with no game started; its ticks move the flame without redrawing
// the time or stepping the demo.
const Situation kSituations[] = {
    {"Clock", [](Machine&) {}, true, false, true, true, true},
    {"TimeHeld", [](Machine& m) { bot_func_t_MouseDown(m, 1, 0, 0, 0); }, true, false, false, true,
     true},
    {"AlarmSet", [](Machine& m) { bot_fino_1_Click(m); }, false, false, false, false, false},
    {"Game", [](Machine& m) { start_game(m); }, false, false, false, false, false},
    {"GameStretcherMove", [](Machine& m) { start_game(m); }, false, true, false, false, false},
    {"AfterGame", [](Machine& m) { end_game(m); }, true, false, false, false, true},
    {"Acl", [](Machine& m) { bot_fino_2_Click(m); }, false, false, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Situations, ClockTickTest, ::testing::ValuesIn(kSituations),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The clock face ---------------------------------------------------------------------

struct FaceCase {
  int hour, minute;
  const char* digits;  // "hh:mm" on the 12-hour clock
  bool pm;
  friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.digits; }
};

class ClockFaceTest : public ClockTest, public ::testing::WithParamInterface<FaceCase> {};

// The mark follows the hour even where the afternoon text has no "P" in it.
TEST_P(ClockFaceTest, ShowsTwelveHourTimeWithItsMark) {
  const FaceCase& c = GetParam();
  host.set_designators("de.", "du.");
  boot_at(c.hour, c.minute, 30);
  // Ends before the first timer tick at 988, so the face checked here is the one drawn by the
  // start-up.
  host.run_until(100);
  EXPECT_EQ(m.display.disp_digits, c.digits);
  EXPECT_EQ(m.display.disp_ampm, c.pm ? "PM" : "AM");
  const PictureBanks& b = m.display.banks;
  EXPECT_EQ(m.scene.ampm.pic, c.pm ? b.i_ampm[1] : b.i_ampm[0]);
  EXPECT_TRUE(m.scene.points.visible);
  // The leftmost position is lit for a tens digit of 1 and dark otherwise: 09:30 keeps its zero in
  // disp_digits but not on the screen.
  EXPECT_EQ(m.scene.digit[0].visible, c.digits[0] == '1');
}

// Covers both sides of each turn: 0:59 is 12:59 AM, 11:59 is still AM, 12:00 becomes PM and 13:05
// wraps to 01:05.
INSTANTIATE_TEST_SUITE_P(
    Hours, ClockFaceTest,
    ::testing::Values(FaceCase{0, 0, "12:00", false}, FaceCase{0, 59, "12:59", false},
                      FaceCase{9, 30, "09:30", false}, FaceCase{11, 59, "11:59", false},
                      FaceCase{12, 0, "12:00", true}, FaceCase{13, 5, "01:05", true},
                      FaceCase{23, 59, "11:59", true}),
    [](const auto& info) {
      // Gives names such as At13h5, since gtest does not accept a colon in a test name.
      return "At" + std::to_string(info.param.hour) + "h" + std::to_string(info.param.minute);
    });

TEST_F(ClockTest, HighScoreTablesTakeTurnsOverTheClock) {
  boot_at(10, 0, 0);  // the extended tables are on when never switched off
  // The start-up's tick made redraw 1; the tick at 988 * k makes redraw k + 1.
  auto after_redraw = [](int n) { return (n - 1) * 988.0 + 10; };
  // Redraw 15 falls at 14 * 988 = 13832 ms and the check at 13842, so that tick has run and the
  // next is far off. Game A's table is due at redraw 16.
  host.run_until(after_redraw(15));
  EXPECT_EQ(m.clock.scores_game, 0);
  host.run_until(after_redraw(16));
  EXPECT_EQ(m.clock.scores_game, 1);
  m.scene.scores.visible = true;  // what drawing the table does
  // It stays for eight redraws, then goes.
  host.run_until(after_redraw(23));
  // The table came at redraw 16, so 23 is the last redraw that leaves it up and 16 + 8 = 24 takes
  // it down.
  EXPECT_TRUE(m.scene.scores.visible);
  host.run_until(after_redraw(24));
  EXPECT_FALSE(m.scene.scores.visible);
  // Game B's comes on the 15th redraw after that.
  host.run_until(after_redraw(38));
  // The next table is due at 24 + 15 = 39. Until then scores_game still names game A's table,
  // although it has left the screen.
  EXPECT_EQ(m.clock.scores_game, 1);
  host.run_until(after_redraw(39));
  EXPECT_EQ(m.clock.scores_game, 2);
}

// On a busy machine every pause of the slide ends a little late; the slide still
// ends within the tick, so no tick is lost and a table stays up for eight of them.
TEST_F(ClockTest, TablesSlideInWithoutHoldingTheClockUp) {
  host.wait_overshoot_ms = 3;
  boot_at(10, 0, 0);
  std::vector<double> ticks;
  // Start time of the tick that put the current table up; -1 until there has been one.
  double shown_at = -1;
  std::vector<double> up_for;
  // Takes the place of the timer's usual handler, so it must call tim_fuego_Timer itself or the
  // clock would stand still. Visibility is compared around the call: off to on is a table's
  // arrival, on to off its departure. The time is noted before the call, because the slide's
  // pauses let virtual time pass inside it.
  host.bind_timer(TimerId::tim_fuego, [&] {
    const bool before = m.scene.scores.visible;
    ticks.push_back(host.now());
    tim_fuego_Timer(m);
    if (!before && m.scene.scores.visible) shown_at = ticks.back();
    if (before && !m.scene.scores.visible) up_for.push_back(ticks.back() - shown_at);
  });
  // Game B's table comes at redraw 39 (37544 ms) and goes at redraw 47 (45448 ms), so the run
  // covers both stays.
  host.run_until(46000);  // both tables in turn
  EXPECT_EQ(m.clock.scores_game, 2);
  // 46 ticks fit into the run. Without this guard the loop below would pass on an empty list.
  ASSERT_GT(ticks.size(), 40u);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    // The host's time is virtual, so the gaps can be compared exactly; a slide that overran its
    // tick would show up as a longer one.
    EXPECT_DOUBLE_EQ(ticks[i] - ticks[i - 1], 988) << "after the tick at " << ticks[i - 1];
  }
  // Each stay is measured from tick to tick, 8 * 988 = 7904 ms. Having exactly two entries also
  // shows that each table came and went once.
  EXPECT_EQ(up_for, (std::vector<double>{8 * 988, 8 * 988}));
}

// --- TIME -----------------------------------------------------------------------------------

struct AlarmShown {
  // Alarm time on the 24-hour clock; on is 1 for armed and 0 for off.
  int hour, minute, on;
  const char* digits;  // the three right-hand positions
  // leading_one is the tens digit of the hour, which digits leaves out: 12:30 is "230" with
  // leading_one true.
  bool leading_one, pm;
  friend void PrintTo(const AlarmShown& c, std::ostream* os) { *os << c.digits; }
};

class TimeHeldTest : public ClockTest, public ::testing::WithParamInterface<AlarmShown> {};

TEST_P(TimeHeldTest, ShowsTheAlarmTimeUntilReleased) {
  const AlarmShown& c = GetParam();
  store_alarm(c.hour, c.minute, c.on);
  // The time of day, 3:07 PM, shares its digits with no alarm time in the table, so the digits
  // alone tell which of the two is shown.
  boot_at(15, 7, 0);
  press(1500, DeviceButton::time);
  host.run_until(3000);  // a tick comes while it is held
  const PictureBanks& b = m.display.banks;
  // The ticks at 1976 and 2964 have passed with the button down, and the alarm time must have
  // outlived both.
  EXPECT_EQ(digits(), c.digits);
  EXPECT_EQ(m.scene.digit[0].visible, c.leading_one);
  EXPECT_EQ(m.scene.ampm.pic, c.pm ? b.i_ampm[1] : b.i_ampm[0]);
  EXPECT_TRUE(m.scene.bombero.visible);
  // While TIME is held the figure is lit even for an alarm that is off; picture 0 stands for armed
  // and 4 for off.
  EXPECT_EQ(m.scene.bombero.pic, c.on ? b.i_bombe[0] : b.i_bombe[4]);

  release(3100, DeviceButton::time);
  // No regular tick falls between 3100 and 3200, so the release itself has to bring the time of
  // day back.
  host.run_until(3200);
  EXPECT_EQ(digits(), "307");
  EXPECT_FALSE(m.scene.digit[0].visible);
  EXPECT_EQ(m.scene.ampm.pic, b.i_ampm[1]);
  // Back on the clock the figure stays lit for an armed alarm alone, with picture 3. When it is
  // hidden its picture does not matter and is not checked.
  EXPECT_EQ(m.scene.bombero.visible, c.on == 1);
  if (c.on) {
    EXPECT_EQ(m.scene.bombero.pic, b.i_bombe[3]);
  }
  EXPECT_EQ(m.clock.time_held, 0);
  EXPECT_EQ(m.clock.alarm_time_shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Alarms, TimeHeldTest,
                         ::testing::Values(AlarmShown{7, 5, 1, "705", false, false},
                                           AlarmShown{12, 30, 0, "230", true, true},
                                           AlarmShown{0, 0, 1, "200", true, false},
                                           AlarmShown{23, 59, 0, "159", true, true}),
                         [](const auto& info) {
                           return "Alarm" + std::to_string(info.param.hour) + "h" +
                                  std::to_string(info.param.minute) +
                                  (info.param.on ? "Armed" : "Off");
                         });

TEST_F(ClockTest, TimeDuringAGameOnlyAnimatesTheButton) {
  boot_at(10, 0, 0);
  host.at(1100, [&] { start_game(m); });
  host.run_until(1200);
  // Taken after start_game and before the press, so a segment changed by the button would show up
  // as a difference.
  const auto before = segments();
  press(1300, DeviceButton::time);
  host.run_until(1400);
  // Picture 1 is the pressed button and 0 the released one. The button is not among the segments,
  // so this change does not disturb the comparison.
  EXPECT_EQ(m.scene.bot_func_t.pic, m.display.banks.i_botfunc[1]);
  EXPECT_EQ(segments(), before);
  EXPECT_EQ(m.clock.time_held, 0);
  EXPECT_EQ(m.clock.time_mode, 0);
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
  release(1500, DeviceButton::time);
  host.run_until(1600);
  EXPECT_EQ(m.scene.bot_func_t.pic, m.display.banks.i_botfunc[0]);
  EXPECT_EQ(segments(), before);
}

TEST_F(ClockTest, TimeAfterAGameClearsTheResultAndPutsTheBearersLeft) {
  boot_at(10, 0, 0);
  // Leaves traces of a game on purpose: bearers at position 3, with mueve_cami making the new
  // cami_pos show, and one tipo and one muerto lit by hand. Without them the checks below could
  // pass on a screen that had nothing to clear.
  host.at(1100, [&] {
    start_game(m);
    m.engine.cami_pos = 3;
    mueve_cami(m);
    m.scene.tipo[12].show();
    m.scene.muerto[2].show();
    end_game(m);
  });
  press(1500, DeviceButton::time);
  // The button is still down: clearing the result and setting time_mode belong to the press, not
  // to the release at 1700.
  host.run_until(1600);
  EXPECT_FALSE(m.scene.miss.visible);
  EXPECT_TRUE(lit_tipos().empty());
  EXPECT_FALSE(m.scene.muerto[2].visible);
  EXPECT_TRUE(stretcher_at(1));
  EXPECT_FALSE(stretcher_at(3));
  EXPECT_EQ(m.clock.time_mode, 1);
  release(1700, DeviceButton::time);
  host.run_until(1800);
  EXPECT_EQ(m.display.disp_digits, "10:00");
  EXPECT_TRUE(host.timer_enabled(TimerId::tim_fuego));
}

// --- The 240-second limits ------------------------------------------------------------------

struct Unattended {
  const char* name;
  int hour, minute, second;
  bool alarm_set;     // ALARM set left alone; otherwise a game ended
  double step_after;  // seconds after entering when one alarm step is made; 0: none
  friend void PrintTo(const Unattended& c, std::ostream* os) { *os << c.name; }
};

class UnattendedTest : public ClockTest, public ::testing::WithParamInterface<Unattended> {};

// Left alone, the machine goes back to the clock as if TIME were pressed and released,
// 240 seconds after the last thing that happened, across midnight as well.
TEST_P(UnattendedTest, ReturnsToTheClockAfter240Seconds) {
  const Unattended& c = GetParam();
  store_alarm(6, 30, 0);
  boot_at(c.hour, c.minute, c.second);
  // The moment the waiting state begins: the ALARM click, or the end of a game begun 500 ms
  // earlier. A step moves the start of the count, so with step_after 100 last is 102000 ms.
  const double t0 = 2000;
  if (c.alarm_set) {
    click(t0, DeviceButton::alarm);
  } else {
    host.at(t0 - 500, [&] { start_game(m); });
    host.at(t0, [&] { end_game(m); });
  }
  // Makes the step by a direct call; the argument 2 steps the minute, as the stored value going
  // from 30 to 31 shows.
  if (c.step_after > 0) host.at(t0 + c.step_after * 1000, [&] { al_set(m, 2); });
  const double last = t0 + c.step_after * 1000;
  host.run_until(t0 + 10);
  // The condition waited for below must be false now, or the wait would prove nothing.
  ASSERT_TRUE(m.clock.time_mode == 0 || m.clock.alarm_set_mode == 1);
  // Stops when the condition holds, so host.now() is then the moment of the return. The cap of 300
  // seconds ends the wait if no return comes, and back is false.
  const bool back = host.run_until(
      [&] { return m.clock.time_mode == 1 && m.clock.alarm_set_mode == 0; }, last + 300'000);
  ASSERT_TRUE(back);
  EXPECT_GT(host.now() - last, 240'000);
  // Allows 1100 ms of lateness, a little more than one timer period of 988 ms.
  EXPECT_LT(host.now() - last, 241'100);
  // The press already sets time_mode, so a little more time lets the release finish before the
  // held flags are checked.
  host.run_for(10);
  EXPECT_EQ(m.clock.time_held, 0);
  EXPECT_EQ(m.clock.alarm_time_shown, 0);
  EXPECT_TRUE(stretcher_at(1));
  EXPECT_FALSE(m.scene.miss.visible);
  if (c.alarm_set) {
    // Stored as TIME stores it: armed by the press, stepped once when told to.
    EXPECT_EQ(host.store().get("Alarm", "Active"), "1");
    EXPECT_EQ(host.store().get("Alarm", "Minuto"), c.step_after > 0 ? "31" : "30");
  }
}

// From 23:58:30 the limit falls near 00:02:32, where the time of day is smaller than at the start
// and a plain difference would be negative. The last case steps after 100 seconds and must return
// about 340 seconds after entering, not 240.
INSTANTIATE_TEST_SUITE_P(
    Limits, UnattendedTest,
    ::testing::Values(Unattended{"AfterGame", 10, 0, 0, false, 0},
                      Unattended{"AfterGameAcrossMidnight", 23, 58, 30, false, 0},
                      Unattended{"AlarmSet", 10, 0, 0, true, 0},
                      Unattended{"AlarmSetAcrossMidnight", 23, 57, 45, true, 0},
                      Unattended{"AlarmSetStepRestarts", 10, 0, 0, true, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// --- ACL ----------------------------------------------------------------------------------------

constexpr const char* kResetQuestion = "Do you want to reset extended high scores too?";

struct AclQuestion {
  const char* name;
  int ext;
  // Has no effect when ext is 0, because no question comes.
  MsgResult answer;
  friend void PrintTo(const AclQuestion& c, std::ostream* os) { *os << c.name; }
};

class AclQuestionTest : public ClockTest, public ::testing::WithParamInterface<AclQuestion> {};

// The question has no cancel: either answer goes on to the ACL display.
TEST_P(AclQuestionTest, AsksOnlyWithExtendedTables) {
  const AclQuestion& c = GetParam();
  host.store().set("Setup", "Extended HiScore", std::to_string(c.ext));
  boot_at(10, 0, 0);
  // Queued before the click, because the box is answered while ACL is being handled.
  if (c.ext == 1) host.answer_message(kResetQuestion, c.answer);
  // Sets the two scores apart after the start has loaded the records, so a hiscore_a of 150 at the
  // end must come from the table.
  host.at(1400, [&] {
    m.records.hiscore_a = 0;
    m.records.ext_a.score[1] = 150;
  });
  click(1500, DeviceButton::acl);
  host.run_until(2500);
  // Asserted rather than expected, because messages[0] is read next.
  ASSERT_EQ(host.messages.size(), c.ext == 1 ? 1u : 0u);
  if (c.ext == 1) {
    const MessageBox& box = host.messages[0];
    EXPECT_EQ(box.text, kResetQuestion);
    EXPECT_EQ(box.icon, MsgIcon::question);
    EXPECT_EQ(box.buttons, MsgButtons::yes_no);
    EXPECT_EQ(box.default_button, MsgResult::no);
    EXPECT_EQ(box.caption, kTitle);
  }
  EXPECT_EQ(m.clock.acl_state, 1);
  EXPECT_EQ(m.records.recording_game, 0);
  EXPECT_EQ(m.display.disp_digits, "12:00");
  // A kept table's best score becomes the standard high score again; "Yes" empties it.
  EXPECT_EQ(m.records.hiscore_a, c.ext == 1 && c.answer == MsgResult::no ? 150 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, AclQuestionTest,
                         ::testing::Values(AclQuestion{"TablesOff", 0, MsgResult::ok},
                                           AclQuestion{"Yes", 1, MsgResult::yes},
                                           AclQuestion{"No", 1, MsgResult::no}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnkCase {
  const char* typed;
  bool ank_lit;
  const char* left;  // what stays in the buffer
  friend void PrintTo(const AnkCase& c, std::ostream* os) { *os << c.typed; }
};

class AclDisplayTest : public ClockTest, public ::testing::WithParamInterface<AnkCase> {};

TEST_P(AclDisplayTest, LightsEverySegmentAndClearsTheAlarm) {
  const AnkCase& c = GetParam();
  host.store().set("Setup", "Extended HiScore", "0");
  // The hour, minute and armed flag are all nonzero, so the zeros found in the store afterwards
  // show that ACL cleared them.
  store_alarm(7, 30, 1);
  boot_at(10, 0, 0);
  host.run_until(1000);
  // Put straight into the buffer after the start and before the click, because ACL looks at it
  // when it runs.
  m.input.ank_keys = c.typed;
  click(1500, DeviceButton::acl);
  host.run_until(2500);

  const Scene& s = m.scene;
  const PictureBanks& b = m.display.banks;
  for (const Sprite& seg : segments()) {
    // The ankh depends on the typed keys and not on ACL alone, so it is left out here and checked
    // by itself below.
    if (seg.pic.art != Art::ank) {
      EXPECT_TRUE(seg.visible);
    }
  }

  EXPECT_EQ(s.ank.visible, c.ank_lit);
  EXPECT_EQ(m.input.ank_keys, c.left);
  // Together with picture 10 in the leftmost position this reads 12:00.
  EXPECT_EQ(digits(), "200");
  EXPECT_EQ(s.digit[0].pic, b.i_digi[10]);
  EXPECT_EQ(s.ampm.pic, b.i_ampm[0]);
  EXPECT_EQ(s.bombero.pic, b.i_bombe[2]);
  EXPECT_EQ(s.s_fuego.pic, b.i_fuego[8]);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(stretcher_at(k));

  EXPECT_EQ(m.clock.alarm_on, 0);
  EXPECT_EQ(host.store().get("Alarm", "Hora"), "0");
  EXPECT_EQ(host.store().get("Alarm", "Minuto"), "0");
  EXPECT_EQ(host.store().get("Alarm", "Active"), "0");
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
  // Nothing moves afterwards.
  const auto lit = segments();
  // Room for seven timer periods, so a timer left running would have changed something.
  host.run_until(10'000);
  EXPECT_EQ(segments(), lit);
}

// ZUQ lights the ankh and is used up. The unfinished ZU and the wrong order QUZ light nothing and
// stay in the buffer.
INSTANTIATE_TEST_SUITE_P(Ankh, AclDisplayTest,
                         ::testing::Values(AnkCase{"", false, ""}, AnkCase{"ZUQ", true, ""},
                                           AnkCase{"ZU", false, "ZU"},
                                           AnkCase{"QUZ", false, "QUZ"}),
                         [](const auto& info) {
                           return "Typed" +
                                  std::string(*info.param.typed ? info.param.typed : "Nothing");
                         });

TEST_F(ClockTest, AclGoesDarkFor300MsWithoutLettingEventsRun) {
  host.store().set("Setup", "Extended HiScore", "0");
  boot_at(10, 0, 0);
  std::vector<bool> dark_at_repaint;
  // Notes at each repaint whether the segments were already off, which shows the order of
  // darkening and painting.
  host.on_repaint = [&] { dark_at_repaint.push_back(screen_dark()); };
  double other_event_at = -1;
  click(1500, DeviceButton::acl);
  // A probe due in the middle of the dark time: the moment it runs tells whether the wait lets
  // events through.
  host.at(1700, [&] { other_event_at = host.now(); });
  // The click made at 1500 takes effect at 1600, so the screen is still lit here.
  host.run_until(1590);
  EXPECT_FALSE(screen_dark());
  host.run_until(1610);
  EXPECT_TRUE(screen_dark());
  // One repaint, with the segments already off: the dark picture has to be painted before the
  // wait, since no event can paint it during the wait.
  EXPECT_EQ(dark_at_repaint, std::vector<bool>{true});
  host.run_until(1890);
  EXPECT_TRUE(screen_dark());
  EXPECT_EQ(other_event_at, -1);
  host.run_until(1910);
  EXPECT_EQ(digits(), "200");
  // Due at 1700, but held back until the wait ends at 1600 + 300 = 1900.
  EXPECT_EQ(other_event_at, 1900);
}

TEST_F(ClockTest, SecondAclDoesNothing) {
  boot_at(10, 0, 0);
  // The extended tables are on by default, so the first ACL asks. One answer is queued for it and
  // none for a second.
  host.answer_message(kResetQuestion, MsgResult::no);
  click(1500, DeviceButton::acl);
  host.run_until(2500);
  const auto lit = segments();
  // A second dark phase would raise this count even if the segments ended up the same.
  const int repaints = host.repaints;
  // These keys would be used up and light the ankh if the second click ran ACL again.
  host.at(2600, [&] { m.input.ank_keys = "ZUQ"; });
  click(3000, DeviceButton::acl);  // an unexpected second question would fail the test
  host.run_until(4000);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.repaints, repaints);
  EXPECT_EQ(segments(), lit);
  EXPECT_EQ(m.input.ank_keys, "ZUQ");
}

// A game loop stand-in: pauses letting events run and goes on while a game runs.
TEST_F(ClockTest, AclInAGamesPauseEndsItBeforeItsNextPhase) {
  host.store().set("Setup", "Extended HiScore", "0");
  boot_at(10, 0, 0);
  int phases_after_acl = 0;
  double loop_left_at = -1;
  // The loop runs inside this event, so the ACL click can be handled only from within
  // wait_with_events.
  host.at(1100, [&] {
    start_game(m);
    for (;;) {
      m.host.wait_with_events(200);
      // Tested before the count, so leaving here means that no phase began after ACL.
      if (m.engine.game_mode < 1) break;
      if (m.clock.acl_state == 1) ++phases_after_acl;
    }
    loop_left_at = host.now();
  });
  // Falls in the third pause, 1500 to 1700. ACL takes effect at 1650 and holds events for 300 ms,
  // so the pause gets control back at 1950, past its planned end.
  click(1550, DeviceButton::acl);
  host.run_until(3000);
  EXPECT_EQ(phases_after_acl, 0);
  EXPECT_EQ(loop_left_at, 1950);  // the pause ran on through ACL's own waits
  EXPECT_EQ(m.clock.acl_state, 1);
  EXPECT_EQ(digits(), "200");
}

// --- Brightness over the ACL display and ALARM set ---------------------------------------

struct HeldDisplay {
  const char* name;
  DeviceButton button;
  const char* digits;
  bool leading_one;
  // Indexes into i_bombe and i_fuego.
  int bombe, fuego;
  friend void PrintTo(const HeldDisplay& c, std::ostream* os) { *os << c.name; }
};

class BrightnessKeepsTest : public ClockTest, public ::testing::WithParamInterface<HeldDisplay> {};

TEST_P(BrightnessKeepsTest, SwitchingLevelKeepsTheDisplay) {
  const HeldDisplay& c = GetParam();
  host.store().set("Setup", "Extended HiScore", "0");
  // 19:45 shows as 7:45, the digits the ALARM row expects; the ACL row expects 12:00 instead.
  store_alarm(19, 45, 0);
  boot_at(10, 0, 0);
  click(1500, c.button);
  host.run_until(2500);
  const int level = m.display.brightness;
  host.at(2600, [&] { sol_Click(m); });
  host.run_until(3000);
  // Used after the switch, so a sprite still carrying a picture of the old level fails the
  // comparisons.
  const PictureBanks& b = m.display.banks;
  // If the level had stayed the same, the checks below would hold without anything having been
  // redrawn.
  ASSERT_NE(m.display.brightness, level);
  EXPECT_EQ(m.scene.digit[1].pic.level, m.display.brightness);
  EXPECT_EQ(digits(), c.digits);
  EXPECT_EQ(m.scene.digit[0].visible, c.leading_one);
  EXPECT_TRUE(m.scene.points.visible);
  EXPECT_EQ(m.scene.bombero.pic, b.i_bombe[c.bombe]);
  EXPECT_EQ(m.scene.s_fuego.pic, b.i_fuego[c.fuego]);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(stretcher_at(k));
}

INSTANTIATE_TEST_SUITE_P(Displays, BrightnessKeepsTest,
                         ::testing::Values(HeldDisplay{"Acl", DeviceButton::acl, "200", true, 2, 8},
                                           HeldDisplay{"AlarmSet", DeviceButton::alarm, "745",
                                                       false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vz::test
