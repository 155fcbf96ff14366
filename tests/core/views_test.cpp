// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "dialogs/bar.h"
#include "dialogs/menu.h"
#include "display/display.h"
#include "display/views.h"
#include "engine/engine.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

// Every test begins after a complete start, in the captioned view with the device already switched
// on.
class ViewsTest : public MachineTest {
 protected:
  void SetUp() override { boot(); }
  // Runs a handler as an event of the host at the current instant, the way a real click would
  // arrive, and not directly from the test body. The event only takes place when time moves, hence
  // the run of 1 ms after it.
  void act(void (*f)(Machine&)) {
    host.at(host.now(), [this, f] { f(m); });
    host.run_for(1);
  }
};

enum class View { captioned, shaped, black };

struct Expect {
  View view;
  const char* caption;
  WindowState state;
  bool barra_and_hint;
  bool black_enabled, black_checked, show_enabled, show_checked;
};

// The view is read from two flags, shaped and black background. They exclude each other, and
// captioned is the state with both off. The trace adds the step to a failure, since the same
// checks run after each transition.
void expect_view(const Machine& m, const Expect& e, const char* step) {
  const Chrome& c = m.display.chrome;
  SCOPED_TRACE(step);
  EXPECT_EQ(c.caption, e.caption);
  EXPECT_EQ(c.window_state, e.state);
  EXPECT_EQ(c.shaped, e.view == View::shaped);
  EXPECT_EQ(c.black_background, e.view == View::black);
  EXPECT_EQ(c.barra_visible && c.label3_visible, e.barra_and_hint);
  const MenuLine black = menu_item(m, "mnu_black"), show = menu_item(m, "mnu_gameview");
  EXPECT_EQ(black.enabled, e.black_enabled);
  EXPECT_EQ(black.checked, e.black_checked);
  EXPECT_EQ(show.enabled, e.show_enabled);
  EXPECT_EQ(show.checked, e.show_checked);
}

TEST_F(ViewsTest, TransitionsBetweenTheViews) {
  // Each special view disables the other one's menu item, so the way from shaped to black leads
  // through the captioned view. The item mnu_gameview is unchecked only in the shaped view; under
  // black it stays checked but cannot be used.
  const Expect captioned{View::captioned,
                         "Velmora-Zolt Simulator",
                         WindowState::normal,
                         true,
                         true,
                         false,
                         true,
                         true};
  const Expect shaped{View::shaped, "", WindowState::normal, true, false, false, true, false};
  const Expect black{View::black, "", WindowState::maximized, false, true, true, false, true};
  expect_view(m, captioned, "at start");
  // The window's outer height as load found it: the client area and the frame.
  const int at_load = static_cast<int>(m.shell.window_height);
  EXPECT_EQ(at_load, host.window_size.height);
  EXPECT_EQ(m.display.chrome.outer_height, at_load);
  act(change_view);
  expect_view(m, shaped, "hidden window");
  // Without a caption the window has no title bar to drag, so the face takes over that task. In
  // the maximized black view it must not.
  EXPECT_TRUE(face_drags_window(m));
  act(change_view);
  expect_view(m, captioned, "shown again");
  EXPECT_EQ(m.display.chrome.outer_width, 470);
  EXPECT_EQ(m.display.chrome.outer_height, at_load);
  EXPECT_EQ(m.display.chrome.marco, (Rect{8, 20, 449, 265}));
  act(change_black);
  expect_view(m, black, "black");
  EXPECT_FALSE(face_drags_window(m));
  EXPECT_FALSE(m.display.chrome.marco_border);
  act(change_black);
  expect_view(m, captioned, "back from black");
  EXPECT_TRUE(m.display.chrome.marco_border);
  EXPECT_EQ(m.display.chrome.outer_height, at_load);
}

TEST_F(ViewsTest, DevicePlaceInTheBlackView) {
  // The second row shows the sum: half of 1920 less half the face width of 449 is 735.5, which
  // rounds to 736, and 459 - 132.5 + 20 is 346.5, which rounds to 347. The third row has twice the
  // pixels of the first at twice the scale and so gives the same place.
  const struct {
    ScreenInfo screen;
    int left, top;
  } cases[] = {
      {{1024, 768, 16, 96, 1}, 288, 214},    // 384 - 224.5 and 326.4 - 132.5 + 20
      {{1920, 1080, 24, 96, 1}, 736, 347},   // 459 - 132.5 + 20
      {{2048, 1536, 16, 192, 2}, 288, 214},  // at twice the scale the window's pixels count
  };
  for (const auto& c : cases) {
    host.set_screen(c.screen);
    // The place is worked out on entering the view, so the screen is set first. The second toggle
    // returns to the captioned view for the next row.
    act(change_black);
    EXPECT_EQ(m.display.chrome.marco.x, c.left) << c.screen.width_px;
    EXPECT_EQ(m.display.chrome.marco.y, c.top) << c.screen.height_px;
    act(change_black);
  }
}

TEST_F(ViewsTest, RegionIsTheBevelledOutline) {
  const auto r = make_region(1, 1, 0, 0);
  // Each corner is cut into two points, the upper ones by 2 pixels and the lower ones by 3. The
  // last two arguments shift the outline: -4, -4 moves its first point from (6, 4) to (2, 0).
  const std::array<Point, 8> expected = {
      {{6, 4}, {446, 4}, {448, 6}, {448, 259}, {445, 262}, {7, 262}, {4, 259}, {4, 6}}};
  EXPECT_EQ(r, expected);
  EXPECT_EQ(make_region(1, 1, -4, -4)[0], (Point{2, 0}));
}

TEST_F(ViewsTest, BackSideDuringAGameKeepsTheGameAndTheStretchers) {
  host.at(100, [&] {
    m.engine.game_mode = 1;
    m.engine.cami_pos = 3;
    mueve_cami(m);
    // With one picture hidden by hand, the return to the front has to restore each picture's own
    // state. Showing all three again would fail the check on cami[2].
    m.scene.cami[2].hide();  // as a brightness change might leave it for a moment
  });
  host.at(200, [&] { marco_DblClick(m); });
  host.run_until(300);
  EXPECT_FALSE(m.display.chrome.marco_visible);
  EXPECT_TRUE(m.display.chrome.atras_visible);
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(m.scene.cami[k].visible);
  EXPECT_EQ(m.engine.game_mode, 1);
  // The menu item and the double click do the same thing, so this turns the device back to its
  // front.
  host.at(400, [&] { mnu_backside_Click(m); });
  host.run_until(500);
  EXPECT_TRUE(m.display.chrome.marco_visible);
  EXPECT_FALSE(m.display.chrome.atras_visible);
  EXPECT_TRUE(m.scene.cami[1].visible);
  EXPECT_FALSE(m.scene.cami[2].visible);
  EXPECT_TRUE(m.scene.cami[3].visible);
  EXPECT_TRUE(stretcher_at(3));
}

TEST_F(ViewsTest, AClickOnTheFaceClearsLostHolds) {
  m.clock.time_button_down = m.engine.game_a_down = m.engine.game_b_down = 1;
  act(marco_Click);
  // The three flags are 0 or 1, so a sum of 0 means all of them were cleared.
  EXPECT_EQ(m.clock.time_button_down + m.engine.game_a_down + m.engine.game_b_down, 0);
}

TEST_F(ViewsTest, AboutFromTheBarPausesTheJoystick) {
  // The second round starts with the joystick off. Closing the dialog must put the timer back as
  // it was, and must not simply switch it on.
  for (bool running : {true, false}) {
    m.input.use_joystick = running;
    host.enable_timer(TimerId::t_joy, running);
    // These starting values make the checks fail if the dialog never opens.
    bool paused = false;
    int menu_open = -1;
    host.on_dialog = [&](Dialog) {
      paused = !host.timer_enabled(TimerId::t_joy);
      menu_open = m.display.menu_open;
    };
    act(Command3_Click);
    EXPECT_TRUE(paused);
    EXPECT_EQ(menu_open, 1);
    EXPECT_EQ(m.display.menu_open, 0);
    EXPECT_EQ(host.timer_enabled(TimerId::t_joy), running);
    EXPECT_EQ(host.dialogs.back(), Dialog::about);
  }
}

}  // namespace
}  // namespace vz::test
