// SPDX-License-Identifier: MIT
#include "display/views.h"

#include <cmath>

#include "core/machine.h"

namespace vz {

namespace {

// Neighbouring entries are neighbouring corners, clockwise from the top left, so they form a
// closed outline. The bevels are 2 pixels at the top and 3 at the bottom.
constexpr Point kCorners[8] = {{6, 4},     {446, 4}, {448, 6}, {448, 259},
                               {445, 262}, {7, 262}, {4, 259}, {4, 6}};
constexpr Rect kMarcoCaptioned = Chrome::kMarcoCaptioned;
constexpr int kOuterWidthCaptioned = 470;

void clear_held_flags(Machine& m) {
  m.clock.time_button_down = 0;
  m.engine.game_a_down = 0;
  m.engine.game_b_down = 0;
}

}  // namespace

int region_x(int n) {
  return kCorners[n].x;
}
int region_y(int n) {
  return kCorners[n].y;
}

// Offsets are added after scaling, so they aren't scaled themselves, and the sum is cut towards
// zero: x 7 at scale 1.5 with offset 0 gives 10.
std::array<Point, 8> make_region(double x_scale, double y_scale, int x_offset, int y_offset) {
  std::array<Point, 8> out;
  for (int n = 0; n < 8; ++n) {
    out[n] = Point{static_cast<int>(x_scale * region_x(n) + x_offset),
                   static_cast<int>(y_scale * region_y(n) + y_offset)};
  }
  return out;
}

void change_view(Machine& m) {
  Chrome& c = m.display.chrome;
  // The caption doubles as the state that this toggle reads: an empty one means the shaped or the
  // black view, so code that changes the caption also decides which way the next call goes.
  if (!c.caption.empty()) {
    c.caption.clear();
    c.shaped = true;
    c.outer_width = kMarcoCaptioned.w;
    c.outer_height = kMarcoCaptioned.h;
    c.marco.x = -1;
    c.marco.y = -1;
  } else {
    c.shaped = false;
    c.caption = kTitle;
    c.outer_width = kOuterWidthCaptioned;
    c.outer_height = static_cast<int>(m.shell.window_height);
    c.marco.x = kMarcoCaptioned.x;
    c.marco.y = kMarcoCaptioned.y;
  }
}

void change_black(Machine& m) {
  Chrome& c = m.display.chrome;
  if (c.window_state != WindowState::normal) {
    c.black_background = false;
    c.marco_border = true;
    c.window_state = WindowState::normal;
    c.marco.x = kMarcoCaptioned.x;
    c.marco.y = kMarcoCaptioned.y;
    c.outer_height = static_cast<int>(m.shell.window_height);
    c.barra_visible = true;
    c.label3_visible = true;
    // The black view cleared the caption, so on leaving it this call takes the captioned branch,
    // whichever view was up before.
    change_view(m);
  } else {
    const ScreenInfo s = m.host.screen();
    const double width = s.width_px / s.scale, height = s.height_px / s.scale;
    c.black_background = true;
    // The picture's centre goes 20 units below the middle of the screen's top 85 percent; on a
    // 1600 by 900 screen at scale 1 the picture lands at x 576, y 270.
    c.marco.y = static_cast<int>(std::lround(height * 0.85 / 2 - kMarcoCaptioned.h / 2.0 + 20));
    c.marco.x = static_cast<int>(std::lround(width / 2 - kMarcoCaptioned.w / 2.0));
    c.marco_border = false;
    c.caption.clear();
    c.window_state = WindowState::maximized;
    c.barra_visible = false;
    c.label3_visible = false;
  }
}

void marco_Click(Machine& m) {
  clear_held_flags(m);
}

void marco_DblClick(Machine& m) {
  clear_held_flags(m);
  DisplayState& d = m.display;
  // Saved before the loop below hides them, for atras_DblClick to restore; the stretchers have
  // their own visibility and don't follow the front's.
  d.cami_vis_1 = m.scene.cami[1].visible;
  d.cami_vis_2 = m.scene.cami[2].visible;
  d.cami_vis_3 = m.scene.cami[3].visible;
  d.chrome.marco_visible = false;
  d.chrome.atras_visible = true;
  for (int k = 1; k <= 3; ++k) m.scene.cami[k].hide();
}

void atras_DblClick(Machine& m) {
  clear_held_flags(m);
  DisplayState& d = m.display;
  d.chrome.atras_visible = false;
  d.chrome.marco_visible = true;
  m.host.do_events();
  m.scene.cami[1].visible = d.cami_vis_1 == 1;
  m.scene.cami[2].visible = d.cami_vis_2 == 1;
  m.scene.cami[3].visible = d.cami_vis_3 == 1;
}

void mnu_backside_Click(Machine& m) {
  if (m.display.chrome.marco_visible) {
    marco_DblClick(m);
  } else if (m.display.chrome.atras_visible) {
    atras_DblClick(m);
  }
}

bool face_drags_window(const Machine& m) {
  const Chrome& c = m.display.chrome;
  // The black view has an empty caption too, so the window state must be tested as well.
  return c.caption.empty() && c.window_state == WindowState::normal;
}

}  // namespace vz
