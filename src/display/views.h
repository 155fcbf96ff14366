// SPDX-License-Identifier: MIT
#pragma once
// The four ways of looking at the device: the captioned window, the window cut to
// the device's shape, the black background, and the back side.

#include <array>

namespace vz {

struct Machine;

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The device's outline: a rectangle with bevelled corners, in window pixels for a
// 3 px frame and the device picture at the client area's corner.
int region_x(int n);
int region_y(int n);
std::array<Point, 8> make_region(double x_scale, double y_scale, int x_offset, int y_offset);

void change_view(Machine& m);
void change_black(Machine& m);

// Mouse on the device face (not on a button).
void marco_Click(Machine& m);     // clears the held flags of TIME, GAME A and GAME B
void marco_DblClick(Machine& m);  // front to back
void atras_DblClick(Machine& m);  // back to front
void mnu_backside_Click(Machine& m);
// Whether a press on the face drags the window (the shaped view).
bool face_drags_window(const Machine& m);

}  // namespace vz
