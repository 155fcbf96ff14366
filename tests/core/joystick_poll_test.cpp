// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "dialogs/menu.h"
#include "input/input.h"
#include "input/input_dialog.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

// The poll drives the same LEFT and RIGHT handlers as the keys: outside a game a
// press moves the stretcher one place and blocks further presses until released.
class JoystickPollTest : public MachineTest {
 protected:
  void SetUp() override {
    host.store().set("Setup", "Use Joystick", "1");
    host.store().set("Setup", "Joy_Def", "1");
    const char* map[] = {"2", "2", "0", "1", "1", "0"};  // the default map
    for (int i = 1; i <= 6; ++i)
      host.store().set("Setup", "Joy_Eq" + std::to_string(i), map[i - 1]);
    boot();
    // As after a game: the stretcher moves freely.
    m.clock.time_mode = 0;
    m.clock.game_over_at = kNoReturnPending;
  }
  void status(double t, const char* text) {
    host.at(t, [this, text] { host.joystick = text; });
  }
};

TEST_F(JoystickPollTest, StatusTextsToPressesAndReleases) {
  const struct {
    const char* status;
    int left, right;  // what the poll holds
  } cases[] = {
      {"X3Y3B0", 0, 0},  {"X0Y3B0", 1, 0}, {"X1Y3B0", 1, 0},
      {"X5Y3B0", 0, 0},  // right: no function
      {"X3Y6B0", 1, 0},  {"X3Y0B0", 0, 0}, {"X3Y3B1", 0, 1},
      {"X3Y3B2", 0, 1},  {"X3Y3B7", 0, 1},  // above 2 counts as button 1
      {"X3Y3B-1", 0, 0},                    // a negative button is none
      {"Y3B0", 1, 0},    {"", 1, 0},        // no X: the text's start, which reads as 0
  };
  for (const auto& c : cases) {
    host.joystick = c.status;
    host.run_for(5);
    EXPECT_EQ(m.input.joy_left_held, c.left) << c.status;
    EXPECT_EQ(m.input.joy_right_held, c.right) << c.status;
    EXPECT_EQ(m.engine.left_down, c.left) << c.status;
    EXPECT_EQ(m.engine.right_down, c.right) << c.status;
    host.joystick = "X3Y3B0";
    host.run_for(5);
  }
}

TEST_F(JoystickPollTest, AHeldStickMovesOnceAndCentringReleasesOnce) {
  m.engine.cami_pos = 3;
  status(100, "X0Y3B0");
  status(400, "X3Y3B0");
  status(600, "X0Y3B0");
  status(700, "X3Y3B0");
  int releases = 0, last = 0;
  std::vector<int> places;
  host.at(50, [&] {
    for (int i = 0; i < 800; ++i) {
      host.wait_with_events(1);
      if (last == 1 && m.engine.left_down == 0) ++releases;
      last = m.engine.left_down;
      if (places.empty() || places.back() != m.engine.cami_pos) places.push_back(m.engine.cami_pos);
    }
  });
  host.run_until(900);
  EXPECT_EQ(places, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(releases, 2);
}

// Switching the joystick off stops the poll for good, so what it held is let go at
// once; a dialog only pauses the poll, which then reads the stick afresh.
TEST_F(JoystickPollTest, StoppedPollLetsGoPausedPollLooksAgain) {
  const struct {
    const char* label;
    Dialog dialog;
    const char* stick_after;  // the stick's state from the dialog on
    int left_after;
  } cases[] = {
      {"switched off, still held", Dialog::input, "X0Y3B0", 0},
      {"about box, let go meanwhile", Dialog::about, "X3Y3B0", 0},
      {"about box, still held", Dialog::about, "X0Y3B0", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    m.engine.cami_pos = 3;
    host.joystick = "X0Y3B0";
    host.run_for(5);
    ASSERT_EQ(m.engine.left_down, 1);
    ASSERT_EQ(m.engine.cami_pos, 2);
    host.on_dialog = [&](Dialog d) {
      host.joystick = c.stick_after;
      if (d != Dialog::input) return;
      input_dialog_load(m);
      input_option_click(m, false);
      input_ok_click(m);
    };
    host.at(host.now(), [&] { show_dialog_paused(m, c.dialog); });
    host.run_for(5);
    EXPECT_EQ(m.engine.left_down, c.left_after);
    EXPECT_EQ(m.input.joy_left_held, c.left_after);
    EXPECT_EQ(host.timer_enabled(TimerId::t_joy), c.dialog != Dialog::input);
    // Q is not swallowed by a LEFT that nothing will release (a stick still held
    // presses LEFT again once Q lets it go).
    key(host.now(), 81);
    host.run_for(200);
    EXPECT_EQ(m.engine.cami_pos, 1);
    host.joystick = "X3Y3B0";
    m.input.use_joystick = 1;
    host.at(host.now(), [this] { host.enable_timer(TimerId::t_joy, true); });
    host.run_for(5);
  }
}

TEST_F(JoystickPollTest, NoDeviceReadsAsCentred) {
  host.joystick = "X3Y3B0";  // what the reader gives without a device
  host.run_for(100);
  EXPECT_EQ(m.engine.left_down + m.engine.right_down, 0);
  EXPECT_EQ(m.engine.cami_pos, 2);
}

}  // namespace
}  // namespace vz::test
