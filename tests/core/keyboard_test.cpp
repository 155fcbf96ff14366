// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

// Feeds key-down, key-up and typed-character events to the machine and checks what they move,
// press, open or spell. Key codes steer the stretcher, press device buttons, open the menu and
// reach the save slots; typed characters fill the code buffers and open the value prompts. Tests
// boot the machine, schedule events at virtual times and read the state after run_until has played
// them. Answers to prompts and menus have to be queued before the key that needs them is played.
constexpr int kEsc = 27, kQ = 81, kP = 80, kCursorLeft = 37, kCursorRight = 39, k1 = 49;
constexpr int kContextMenu = 93, kF11 = 122, kF12 = 123, kKeypad1 = 97;

class KeyboardTest : public MachineTest {
 protected:
  // Started and as after a game, when the stretcher moves (from the middle).
  void boot_free() {
    boot();
    host.at(10, [this] {
      m.clock.time_mode = 0;
      m.clock.game_over_at = host.seconds_since_midnight();
    });
    // Plays the event at 10 before returning, so the free-moving state already holds when a test
    // changes the key map. A test's own events must come after 20.
    host.run_until(20);
  }
};

// One key code under one steering map. moves_to is a place from 1 to 3 with the start at 2, so an
// expected 2 means the key does not steer.
struct SteerCase {
  bool cursor_keys;
  int code;
  int moves_to;
};

class SteerKeyTest : public KeyboardTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerKeyTest, MovesTheStretcher) {
  const SteerCase c = GetParam();
  boot_free();
  // Only the two configured codes change here, yet the cases expect Q and P to steer under the
  // cursor-key map as well; cursor keys steer only when configured.
  if (c.cursor_keys) {
    m.input.key_left = kCursorLeft;
    m.input.key_right = kCursorRight;
  }
  key(100, c.code);
  host.run_until(300);
  EXPECT_EQ(m.engine.cami_pos, c.moves_to);
  // Both flags have to be clear again after the key is let go, since a flag left set would block
  // the next press.
  EXPECT_EQ(m.engine.left_down + m.engine.right_down, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, SteerKeyTest,
                         ::testing::Values(SteerCase{false, kQ, 1}, SteerCase{false, kP, 3},
                                           SteerCase{false, kCursorLeft, 2},
                                           SteerCase{false, kCursorRight, 2},
                                           SteerCase{true, kCursorLeft, 1},
                                           SteerCase{true, kCursorRight, 3}, SteerCase{true, kQ, 1},
                                           SteerCase{true, kP, 3}));

TEST_F(KeyboardTest, EitherLeftKeyReleasesLeft) {
  boot_free();
  m.input.key_left = kCursorLeft;
  key_down(100, kCursorLeft);
  // The press came through the configured code and the release comes through Q: letting go is
  // accepted from either left key, not just from the one that pressed.
  key_up(200, kQ);
  host.run_until(300);
  EXPECT_EQ(m.engine.left_down, 0);
  EXPECT_EQ(m.engine.cami_pos, 1);
}

TEST_F(KeyboardTest, HeldKeyStepsOnce) {
  boot_free();
  // Sixteen key-downs, at 100, 133 and so on up to 595, arrive before the single release at 600.
  for (double t = 100; t < 600; t += 33) key_down(t, kP);  // the keyboard's auto-repeat
  key_up(600, kP);
  host.run_until(700);
  EXPECT_EQ(m.engine.cami_pos, 3);
  EXPECT_EQ(m.engine.right_down, 0);
}

TEST_F(KeyboardTest, OnlyEscActsBeforeTheStart) {
  // The device is not started here, so the keys up to 300 must leave the buttons, the pictures,
  // the stretcher and the typed codes as they were.
  boot(false);
  key(100, k1);
  key(200, kQ);
  type(300, U'z');
  host.run_until(400);
  EXPECT_EQ(m.engine.game_a_down, 0);
  EXPECT_FALSE(m.scene.sgame[1].visible);
  EXPECT_EQ(m.scene.bot_func_a.pic, m.display.banks.i_botfunc[0]);
  EXPECT_EQ(m.engine.cami_pos, 2);
  EXPECT_EQ(m.input.ank_keys, "");

  // Puts something in the buffer before Esc arrives at 500, so that its being emptied can be seen.
  host.at(450, [&] { m.input.hotspot_keys = "KIV"; });
  host.choose_menu("");  // Esc starts the device, then opens the menu
  key(500, kEsc);
  host.run_until(600);
  EXPECT_FALSE(m.display.chrome.box_visible);
  EXPECT_EQ(m.shell.device_started, 1);
  EXPECT_EQ(m.input.hotspot_keys, "");
  EXPECT_EQ(host.popups.size(), 1u);
  // The same key that did nothing at 100 now presses GAME A. It is not let go, so game_a_down is
  // still set when it is checked.
  key_down(700, k1);
  host.run_until(800);
  EXPECT_EQ(m.engine.game_a_down, 1);
}

// The expected button is a pointer to a Scene member, so a case can be written before any machine
// exists. A null pointer equals none of the three buttons, which makes the test expect all of them
// unpressed.
struct PressCase {
  int code;
  Sprite Scene::*pressed;  // the button whose picture shows it pressed, if any
  bool menu;
  friend void PrintTo(const PressCase& c, std::ostream* os) { *os << "key " << c.code; }
};

class KeyPressTest : public KeyboardTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(KeyPressTest, PressesItsButtonOrOpensTheMenu) {
  const PressCase c = GetParam();
  boot();
  if (c.menu) host.choose_menu("");
  // The key stays down, because the pressed picture is what gets compared at 200.
  key_down(100, c.code);
  host.run_until(200);
  for (Sprite Scene::*b : {&Scene::bot_func_a, &Scene::bot_func_b, &Scene::bot_func_t}) {
    // Compares two yes/no answers, so the expected button must look pressed and the other two must
    // not.
    EXPECT_EQ((m.scene.*b).pic == m.display.banks.i_botfunc[1], b == c.pressed);
  }
  EXPECT_EQ(host.popups.size(), c.menu ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPressTest,
                         ::testing::Values(PressCase{k1, &Scene::bot_func_a, false},
                                           PressCase{50, &Scene::bot_func_b, false},
                                           PressCase{51, &Scene::bot_func_t, false},
                                           PressCase{kKeypad1, nullptr, false},
                                           PressCase{kEsc, nullptr, true},
                                           PressCase{kContextMenu, nullptr, true}));

TEST_F(KeyboardTest, F11SavesAndF12Loads) {
  boot();
  host.at(10, [this] {
    // Puts a game with three lives in place directly, so that F11 has a state to save without one
    // being played.
    m.clock.time_mode = 0;
    host.enable_timer(TimerId::tim_fuego, false);
    m.engine.game_mode = 1;
    m.engine.lives = 3;
  });
  host.answer_input("Select (1,2,3)", "2");
  host.answer_message("Game saved!");
  key(100, kF11);
  host.run_until(300);
  EXPECT_NE(host.store().get("State", "Slot_2"), "");
  host.answer_input("Select (1,2,3)", "3");  // an empty slot: nothing is loaded or written
  key(400, kF12);
  host.run_until(600);
  // One prompt for each of the two keys. The message count below stays at 1, from the save, so
  // choosing the empty slot brings up no message box.
  EXPECT_EQ(host.input_prompts.size(), 2u);
  EXPECT_EQ(host.store().get("State", "Slot_3"), "");
  EXPECT_EQ(host.messages.size(), 1u);
}

// ch is the typed character and answer the text given to its prompt. The other fields are the
// state expected afterwards, and all three are compared in each case, so a change to the wrong
// value shows.
struct ValueEntry {
  char32_t ch;
  const char* answer;
  int score, lives;
  double step_ms;
};

class ValueEntryTest : public KeyboardTest, public ::testing::WithParamInterface<ValueEntry> {};

TEST_P(ValueEntryTest, SetsTheValue) {
  const ValueEntry c = GetParam();
  // Has to come before boot(), which reads the command line; without this switch the letters open
  // no prompt.
  host.set_command_line("/CHEAT_BAS");
  boot();
  host.at(50, [&] {
    m.engine.score = 55;
    m.engine.lives = 2;
    m.engine.step_ms = 180;
  });
  const char* prompt = c.ch == U'x'   ? "Input new Score value"
                       : c.ch == U'z' ? "Input new Lives value"
                                      : "Input new Speed value (1-999)";
  host.answer_input(prompt, c.answer);
  type(100, c.ch);
  host.run_until(500);
  EXPECT_EQ(host.input_prompts, std::vector<std::string>{prompt});
  // Leading digits count, so 12abc gives 12. Text without a number and values out of range fall
  // back to a default: 1000 gives score 0 or 3 lives, and -5 gives a speed of 200. A new score
  // also touches the pace: entering 30 turns 180 into 190, while the lives stay at 2.
  EXPECT_EQ(m.engine.score, c.score);
  EXPECT_EQ(m.engine.lives, c.lives);
  EXPECT_DOUBLE_EQ(m.engine.step_ms, c.step_ms);
}

// Score: the point routine adds the entered value's point back and sets the pace.
INSTANTIATE_TEST_SUITE_P(
    Keys, ValueEntryTest,
    ::testing::Values(ValueEntry{U'x', "999", 999, 2, 180}, ValueEntry{U'x', "12abc", 12, 2, 180},
                      ValueEntry{U'x', "30", 30, 2, 190}, ValueEntry{U'x', "0", 0, 2, 200},
                      ValueEntry{U'x', "1000", 0, 2, 200}, ValueEntry{U'x', "word", 0, 2, 200},
                      ValueEntry{U'x', "", 0, 2, 200}, ValueEntry{U'z', "0", 55, 3, 180},
                      ValueEntry{U'z', "5", 55, 5, 180}, ValueEntry{U'z', "1000", 55, 3, 180},
                      ValueEntry{U'i', "0", 55, 2, 200}, ValueEntry{U'i', "150", 55, 2, 150},
                      ValueEntry{U'i', "999", 55, 2, 999}, ValueEntry{U'i', "-5", 55, 2, 200}));

TEST_F(KeyboardTest, ValueEntryNeedsTheSwitchAndLowerCase) {
  boot();
  type(100, U'x');
  host.run_until(200);
  // The x above was refused because the switch was off. From here it is on, so the capitals are
  // refused for their case alone.
  m.shell.cheat_keys = 1;
  type(300, U'X');
  type(310, U'Z');
  host.run_until(400);
  EXPECT_TRUE(host.input_prompts.empty());
}

TEST_F(KeyboardTest, TypedCodes) {
  boot();
  for (char32_t ch : {U'z', U'u', U'q'}) type(100, ch);
  host.run_until(200);
  EXPECT_EQ(m.input.ank_keys, "ZUQ");
  type(300, U'a');
  host.run_until(400);
  // A fourth character that leads nowhere leaves the text "0" in the buffer, which differs from
  // the empty text that Esc leaves.
  EXPECT_EQ(m.input.ank_keys, "0");

  // The click supplies the first part of the code: three letters in mixed case are enough to
  // complete KIVA-ROX. The finished code stays in the buffer until the next character replaces it
  // with "0".
  click(500, DeviceButton::hotspot);
  for (char32_t ch : {U'r', U'O', U'x'}) type(600, ch);
  host.run_until(700);
  EXPECT_EQ(m.input.hotspot_keys, "KIVA-ROX");
  EXPECT_EQ(host.dialogs, std::vector<Dialog>{Dialog::precursor});
  type(800, U'y');
  host.run_until(900);
  EXPECT_EQ(m.input.hotspot_keys, "0");

  // Typed in full after Esc emptied the buffer, without the hotspot.
  host.choose_menu("");
  key(1000, kEsc);
  for (char32_t ch : std::u32string(U"kiva-rox")) type(1100, ch);
  host.run_until(1200);
  EXPECT_EQ(host.dialogs.size(), 2u);
}

// Keys that type no printable character (Esc's own one above all, right after
// Esc emptied the buffers) leave the typed codes alone.
TEST_F(KeyboardTest, KeysThatTypeNothingFeedNoCode) {
  boot();
  for (char32_t ch : std::u32string(U"abcd")) type(100, ch);
  host.run_until(200);
  // Makes sure the buffer holds something before Esc, otherwise finding it empty afterwards would
  // show nothing.
  ASSERT_EQ(m.input.ank_keys, "0");
  host.choose_menu("");
  key_down(300, kEsc);
  // Esc arrives twice, as a key and as a character. If the character were fed to the codes, the
  // buffers would no longer be empty at 500.
  type(300, U'\x1b');
  for (const char32_t ch : {U'\r', U'\t', U'\b', U'\x7f'}) type(400, ch);
  host.run_until(500);
  EXPECT_EQ(m.input.ank_keys, "");
  EXPECT_EQ(m.input.hotspot_keys, "");
  for (char32_t ch : {U'z', U'u', U'q'}) type(600, ch);
  host.run_until(700);
  EXPECT_EQ(m.input.ank_keys, "ZUQ");
}

}  // namespace
}  // namespace vz::test
