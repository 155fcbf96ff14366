// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "records/records.h"
#include "records/slot_record.h"
#include "records/stamp.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

using ::testing::AnyOf;
using ::testing::Eq;

// These are pieces of dialog text rather than whole dialogs: kChooser, for one, is only the tail
// of the prompt that ChooserListsSlotsAndAsksUntilOneToThree spells out in full. The scripted
// answers are matched to a dialog by such a piece.
constexpr const char* kSaved = "Game saved!";
constexpr const char* kLoaded = "Game loaded!\n\rNotice: High scores of restored games";
constexpr const char* kChooser = "Select (1,2,3)";

// Score is stored XOR 7, which only shuffles the numbers within each block of eight. The top
// block, 992 to 999, maps onto itself (999 becomes 992), so no score needs a fourth digit and the
// record stays at 20 characters.
TEST(SlotRecord, EveryScoreKeepsItsWidthAndReadsBack) {
  for (int score = 0; score <= 999; ++score) {
    const SlotFields f{2, score, 3, 200, 0, 1, 0, 0};
    const std::string record = encode_slot(f);
    ASSERT_EQ(record.size(), 20u) << score;
    ASSERT_EQ(decode_slot(record), f) << score;
  }
}

TEST(SlotRecord, OnlyDigitRecordsOfARunningGameRead) {
  const std::string good = encode_slot({1, 57, 3, 190, 0, 0, 1, 0});
  EXPECT_TRUE(decode_slot(good));
  // The value-entry keys give lives and a speed of 1 to 999: such games come back.
  const SlotFields entered[] = {
      {1, 57, 7, 190, 0, 0, 1, 0}, {2, 999, 999, 999, 1, 1, 0, 1}, {1, 0, 1, 1, 0, 0, 0, 0}};
  // decode_slot returns an optional, and comparing it with a plain SlotFields is false when it is
  // empty, so a refused record fails here too.
  for (const SlotFields& f : entered) {
    EXPECT_EQ(decode_slot(encode_slot(f)), f) << encode_slot(f);
  }
  // Written out by hand so that the layout is pinned without relying on encode_slot: 006 XOR 7 is
  // game 1, 007 is score 0, 004 is 3 lives, and the step 500 is stored as it is.
  const std::optional<SlotFields> slow = decode_slot("00600700450000000000");
  ASSERT_TRUE(slow);
  EXPECT_EQ(*slow, (SlotFields{1, 0, 3, 500, 0, 0, 0, 0}));
  std::string letter = good;
  letter[0] = 'a';
  // Each entry breaks one rule: the length (0, 1, 19 and 21 characters), a character that is no
  // digit, a game other than 1 or 2, and a step of zero.
  const std::string bad[] = {"",
                             "0",
                             good.substr(1),
                             good + "0",
                             letter,
                             encode_slot({0, 57, 3, 190, 0, 0, 1, 0}),
                             encode_slot({3, 57, 3, 190, 0, 0, 1, 0}),
                             encode_slot({1, 57, 3, 0, 0, 0, 1, 0})};  // no pause: no key makes it
  for (const std::string& b : bad) {
    EXPECT_FALSE(decode_slot(b)) << b;
  }
}

// Boots a machine and drives saves and loads on the virtual host. A test first puts a game in
// place with running(), then calls save() or load(), which queue the dialog answers and hand the
// operation to run(), and finally compares the engine, the scene and the store.
class SlotTest : public MachineTest {
 protected:
  SlotTest() {
    boot();
    host.run_until(10);
  }

  // A game in progress, put in place between runs (the clock side stands still
  // during a game, as a game press leaves it).
  void running(const SlotFields& f) {
    m.clock.time_mode = 0;
    host.enable_timer(TimerId::tim_fuego, false);
    // Only the eight values a slot holds are written. Jumpers, stretcher and sprites keep what
    // they had, so a test that needs leftovers there sets them after this call.
    EngineState& e = m.engine;
    e.game_mode = f.game_mode;
    e.score = f.score;
    e.lives = f.lives;
    e.step_ms = f.step_ms;
    e.accel_ms = f.accel_ms;
    e.accel_on = f.accel_on;
    e.spawn_hold = f.spawn_hold;
    e.score_rolled = f.score_rolled;
  }

  // Runs a save or a load to its end (a load may go through the miss sequence's pauses).
  void run(void (*op)(Machine&)) {
    bool done = false;
    // The operation is started from a scheduled event so that virtual time can pass while it waits
    // in dialogs or pauses. done turns true only once it has returned.
    host.at(host.now() + 1, [&, op] {
      op(m);
      done = true;
    });
    // Gives up after 10,000 virtual ms. A failing ASSERT leaves only this helper, so the calling
    // test still goes on to its own checks.
    ASSERT_TRUE(host.run_until([&] { return done; }, host.now() + 10000));
  }

  // The answers are queued before run(), because the dialogs open while the operation is running.
  void save(const std::string& slot) {
    host.answer_input(kChooser, slot);
    host.answer_message(kSaved);
    run(&save_state);
  }

  // Pass loads = false when the slot should be refused: then no answer to the success message is
  // queued.
  void load(const std::string& slot, bool loads = true) {
    host.answer_input(kChooser, slot);
    if (loads) host.answer_message(kLoaded);
    run(&load_state);
  }

  // Reads the record from the store, not from m.records, so tests see what was really written. The
  // stamp of the same slot lies under a key without the underscore, such as Stamp2 beside Slot_2.
  std::string slot(int n) { return host.store().get("State", "Slot_" + std::to_string(n)); }
};

// --- Save and load round trips ------------------------------------------------------

struct RoundTrip {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from case to case.
  const char* label;
  SlotFields saved;
  SlotFields loaded;  // after the load: rounded by the slot, then paced by the point put back
  int lit_angels;     // angel(1..n) lit after the load
  // GoogleTest finds this by argument lookup and prints the label for a failing case instead of
  // the bytes of the struct.
  friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.label; }
};

class SlotRoundTrip : public SlotTest, public ::testing::WithParamInterface<RoundTrip> {};

// Saves one game, starts a different one with jumpers in play, and loads the first over it.
// Everything checked must come from the slot, with nothing left from the game that was running.
TEST_P(SlotRoundTrip, LoadsIntoAnotherRunningGame) {
  const RoundTrip& c = GetParam();
  running(c.saved);
  save("2");
  EXPECT_EQ(host.store().get("State", "Stamp2"), slot_stamp(slot(2)));

  // A different game is running when the slot is loaded.
  running({1, 10, 3, 196.67, 0.333, 1, 0, 0});
  // Leftovers the load has to clear: a lit jumper at place 5, three waiting at place -1, a count
  // of two and the stretcher at place 3.
  m.scene.tipo[5].show();
  m.engine.tipo_state[5] = 1;
  m.engine.tipo_state[-1] = 3;
  m.engine.jumpers_out = 2;
  m.engine.cami_pos = 3;
  load("2");

  const EngineState& e = m.engine;
  const SlotFields& f = c.loaded;
  EXPECT_EQ(m.records.restored_game, 1);
  EXPECT_EQ(e.spawn_hold, f.spawn_hold);
  EXPECT_EQ(e.score_rolled, f.score_rolled);
  EXPECT_DOUBLE_EQ(e.step_ms, f.step_ms);
  EXPECT_DOUBLE_EQ(e.accel_ms, f.accel_ms);
  EXPECT_EQ(e.accel_on, f.accel_on);
  // The miss sequence of a game stored with no life left counts one jumper fewer.
  EXPECT_EQ(e.jumpers_out, f.lives == 0 ? -1 : 0);
  // The range starts below zero, so the three put at place -1 are covered as well.
  for (int k = TipoStates::kFirst; k <= TipoStates::kLast; ++k) EXPECT_EQ(e.tipo_state[k], 0);
  EXPECT_TRUE(lit_tipos().empty());
  // Compared with the stored game rather than e.game_mode, because the NoLifeLeft case ends with
  // game_mode 0 while the sprite of its game is still shown.
  EXPECT_EQ(m.scene.sgame[1].visible, f.game_mode == 1);
  EXPECT_EQ(m.scene.sgame[2].visible, f.game_mode == 2);
  EXPECT_EQ(m.scene.miss.visible, f.lives < 3);
  EXPECT_EQ(e.cami_pos, 1);
  EXPECT_TRUE(stretcher_at(1));
  EXPECT_FALSE(stretcher_at(3));
  // add_point puts the last point back and shows it.
  EXPECT_EQ(e.score, f.score);
  // The display is three places wide and padded with blanks: 0 reads as two blanks and a 0, 57 as
  // one blank and 57.
  EXPECT_EQ(digits(), (f.score < 10 ? "  " : f.score < 100 ? " " : "") + std::to_string(f.score));
  if (f.lives > 0) {
    EXPECT_EQ(e.game_mode, f.game_mode);
    EXPECT_EQ(e.lives, f.lives);
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(m.scene.angel[a].visible, a <= c.lit_angels) << a;
  } else {
    // No life left: the miss sequence takes the one given back and ends the game.
    EXPECT_EQ(e.lives, 0);
    EXPECT_EQ(e.game_mode, 0);
    EXPECT_TRUE(m.scene.angel[3].visible);
  }
  // A restored game is never recorded.
  EXPECT_EQ(host.input_prompts.size(), 2u);  // the two choosers, no name dialog
}

// In the first case the slot rounds 180.686 to 181 and 0.666 to 1, and putting the last point back
// shortens the step by that 1, giving 180. RolledOneLife has accel_on 0, so its step stays at 100
// although the acceleration also rounds to 1. ScoreZero comes back with spawn_hold cleared, while
// SixLivesFast, with 40 points, keeps it.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotRoundTrip,
    ::testing::Values(
        RoundTrip{"GameBWith57PointsAnd2Lives",
                  {2, 57, 2, 180.686, 0.666, 1, 0, 0},
                  {2, 57, 2, 180, 1, 1, 0, 0},
                  1},
        RoundTrip{"ScoreZero", {1, 0, 3, 200, 0.333, 0, 1, 0}, {1, 0, 3, 200, 0, 0, 0, 0}, 0},
        RoundTrip{
            "RolledOneLife", {2, 999, 1, 100, 0.999, 0, 0, 1}, {2, 999, 1, 100, 1, 0, 0, 1}, 2},
        RoundTrip{"NoLifeLeft", {1, 12, 0, 196, 0.333, 1, 0, 0}, {1, 12, 0, 196, 0, 1, 0, 0}, 0},
        // Lives and speeds the value-entry keys give.
        RoundTrip{
            "ManyLivesSlow", {1, 5, 999, 999, 0.333, 0, 0, 0}, {1, 5, 999, 999, 0, 0, 0, 0}, 0},
        RoundTrip{"SixLivesFast", {2, 40, 6, 1, 0.333, 0, 1, 0}, {2, 40, 6, 1, 0, 0, 1, 0}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The record reads in threes: game 2 XOR 7 is 005, score 57 is 062, 2 lives are 005, then step 181
// and acceleration 001. The flags fill the last five characters.
TEST_F(SlotTest, StoredRecordFormat) {
  running({2, 57, 2, 180.686, 0.666, 1, 0, 0});
  save("1");
  // Game, score and lives scrambled (XOR 7); step and acceleration rounded.
  EXPECT_EQ(slot(1), "00506200518100100100");
  EXPECT_EQ(host.store().get("State", "Stamp1"), slot_stamp("00506200518100100100"));
  // slot_record counts from zero, so slot 1 is element 0.
  EXPECT_EQ(m.records.slot_record[0], slot(1));
}

// --- The chooser -----------------------------------------------------------------------

TEST_F(SlotTest, ChooserListsSlotsAndAsksUntilOneToThree) {
  running({1, 57, 3, 190, 0, 0, 0, 0});
  save("1");
  running({2, 8, 1, 197, 0.333, 1, 0, 0});
  save("3");
  std::string damaged = slot(3);
  // Alters the last digit of the score but keeps it a digit. Score 8 is stored as 015 and becomes
  // 019, which would read as a believable 20 points, so only the stamp can tell that the slot is
  // damaged.
  damaged[5] = damaged[5] == '9' ? '8' : '9';
  host.store().set("State", "Slot_3", damaged);

  // The two saves above opened choosers of their own, which would upset the count of five below.
  host.input_prompts.clear();
  for (const char* answer : {"12", "0", "4", "x", "3"}) host.answer_input(kChooser, answer);
  host.answer_message(kSaved);
  run(&save_state);

  ASSERT_EQ(host.input_prompts.size(), 5u);
  // A damaged slot is listed as empty, just like slot 2, which was not written at all.
  EXPECT_EQ(host.input_prompts[0],
            "Available slots:\r\n\r"
            "1 -   Game: A   Score: 57   Lives: 3\n\r"
            "2 -  [Empty]\n\r"
            "3 -  [Empty]\n\r"
            "\r\n\rSelect (1,2,3)");
  EXPECT_EQ(m.records.slot_answer, "3");
  EXPECT_EQ(decode_slot(slot(3))->score, 8);  // the damaged slot is overwritten
}

TEST_F(SlotTest, ChoosingAnEmptyOrDamagedSlotLoadsNothing) {
  running({1, 57, 3, 190, 0, 0, 0, 0});
  save("1");
  // The record of slot 1 stays intact and only its stamp is replaced, so the refusal must come
  // from the stamp. Slot 2 has no record.
  host.store().set("State", "Stamp1", "1");
  running({2, 20, 2, 193, 0.333, 1, 0, 0});
  // A copy taken by value. The running game differs from slot 1 in game, score and lives, so a
  // load by mistake would show in each of the comparisons.
  const EngineState before = m.engine;
  for (const char* chosen : {"1", "2"}) load(chosen, false);
  EXPECT_EQ(m.engine.game_mode, before.game_mode);
  EXPECT_EQ(m.engine.score, before.score);
  EXPECT_EQ(m.engine.lives, before.lives);
  EXPECT_EQ(m.records.restored_game, 0);
}

TEST_F(SlotTest, CancelWritesNothing) {
  running({1, 57, 3, 190, 0, 0, 0, 0});
  // Comparing the length of the write log, not the slots' contents, also shows a write under some
  // other key.
  const std::size_t writes = host.store().write_log.size();
  host.answer_input(kChooser, "");
  run(&save_state);
  EXPECT_EQ(host.store().write_log.size(), writes);
  EXPECT_TRUE(host.messages.empty());
}

// --- Guards and failures ------------------------------------------------------------------

TEST_F(SlotTest, OutsideAGameOnlyWarns) {
  for (auto* op : {&save_state, &load_state}) {
    // Emptied on each pass, since every operation must give exactly one message of its own.
    host.messages.clear();
    m.engine.game_mode = 0;
    host.answer_message("only available while the game is running");
    run(op);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "LOAD/SAVE-Game only available while the game is running\n\rPlease, start a new "
              "game (A/B) and try again");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::exclamation);
    // The refusal comes before the chooser, so nobody is asked for a slot that cannot be used.
    EXPECT_TRUE(host.input_prompts.empty());
  }
}

TEST_F(SlotTest, DuringAMissNothingHappens) {
  running({1, 57, 2, 190, 0, 0, 0, 0});
  for (int fallen : {1, 3, 5}) {
    for (auto* op : {&save_state, &load_state}) {
      m.scene.muerto[fallen].show();
      // No answer is queued for these six runs. The single prompt counted at the end of the test
      // proves that none of them opened the chooser.
      run(op);
      m.scene.muerto[fallen].hide();
    }
  }
  // The other half of each fall pair does not block.
  m.scene.muerto[2].show();
  host.answer_input(kChooser, "");
  run(&save_state);
  EXPECT_EQ(host.input_prompts.size(), 1u);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SlotTest, FailedSaveKeepsTheOldSlotAndRestartsPolling) {
  running({1, 57, 3, 190, 0, 0, 0, 0});
  save("1");
  const std::string old_record = slot(1), old_stamp = host.store().get("State", "Stamp1");

  m.input.use_joystick = 1;
  host.at(host.now() + 1, [this] { host.enable_timer(TimerId::t_joy, true); });
  host.run_for(5);
  running({2, 300, 1, 160, 0.999, 1, 1, 0});
  host.store().fail_writes = true;
  // Starts as true so that the test fails if the probe below does not run.
  bool polled_during = true;
  // The 20 holds the answer back, so the chooser opened at +1 is still waiting when the probe
  // looks at the timer at +10. This is why the test schedules save_state itself instead of calling
  // save().
  host.answer_input(kChooser, "1", 20);
  host.answer_message("Error during Load/Save-State operation");
  host.at(host.now() + 10, [&] { polled_during = host.timer_enabled(TimerId::t_joy); });
  host.at(host.now() + 1, [this] { save_state(m); });
  host.run_for(50);

  EXPECT_FALSE(polled_during);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().icon, MsgIcon::error);
  EXPECT_EQ(slot(1), old_record);
  EXPECT_EQ(host.store().get("State", "Stamp1"), old_stamp);
  // Polling has to come back after a failed save too, not only after a good one.
  EXPECT_TRUE(host.timer_enabled(TimerId::t_joy));
}

TEST_F(SlotTest, PollingStaysOffWhenTheJoystickWasSwitchedOff) {
  running({1, 57, 3, 190, 0, 0, 0, 0});
  m.input.use_joystick = 0;
  // The timer is running although use_joystick is 0. After the save it must be off, which shows
  // that the restart follows the setting and not the timer's earlier state.
  host.at(host.now() + 1, [this] { host.enable_timer(TimerId::t_joy, true); });
  host.run_for(5);
  save("2");
  EXPECT_FALSE(host.timer_enabled(TimerId::t_joy));
}

}  // namespace
}  // namespace vz::test
