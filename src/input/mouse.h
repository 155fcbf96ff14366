// SPDX-License-Identifier: MIT
#pragma once
// The mouse on the device face: which control lies under the pointer, and the
// press, release and click of each device button.

#include <optional>
#include <string>

namespace vz {

struct Machine;

enum class DeviceButton { game_a, game_b, time, alarm, acl, left, right, menu, hotspot };

// The device button at a point of the device picture, if any.
std::optional<DeviceButton> device_button_at(int x, int y);
// Tooltip text; empty when the control has none.
std::string device_button_tooltip(DeviceButton b);
// Whether the control shows the pointing hand (the others show a cross-hair or the arrow).
bool device_button_points(DeviceButton b);

// Mouse events: `shift` is the keyboard modifier state (0: none held).
void device_mouse_down(Machine& m, DeviceButton b, int shift);
void device_mouse_up(Machine& m, DeviceButton b, int shift);
void device_click(Machine& m, DeviceButton b);

void bot_fino_1_MouseDown(Machine& m);
void bot_fino_1_MouseUp(Machine& m);
void bot_fino_2_MouseDown(Machine& m);
void bot_fino_2_MouseUp(Machine& m);

}  // namespace vz
