// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>

#include "core/machine.h"
#include "input/mouse.h"

namespace vz {
namespace {

// The device's buttons where the device picture has them (device-picture pixels),
// each over its own picture: a point inside takes the button, a point just outside
// any edge does not.
TEST(DeviceButtons, HitRectanglesAreTheButtonsPlaces) {
  // A default-built Scene already holds the button rectangles, so no machine has to be booted.
  const Scene scene;
  const struct {
    DeviceButton button;
    Rect place;
    const Sprite* picture;  // none for the logo and the hotspot
  } cases[] = {
      {DeviceButton::game_a, {370, 24, 28, 20}, &scene.bot_func_a},
      {DeviceButton::game_b, {370, 54, 28, 20}, &scene.bot_func_b},
      {DeviceButton::time, {370, 84, 28, 20}, &scene.bot_func_t},
      {DeviceButton::alarm, {409, 44, 9, 10}, &scene.bot_fino_1},
      {DeviceButton::acl, {409, 74, 9, 10}, &scene.bot_fino_2},
      {DeviceButton::left, {32, 163, 43, 43}, &scene.bot_left},
      {DeviceButton::right, {369, 163, 43, 43}, &scene.bot_right},
      {DeviceButton::menu, {24, 36, 53, 45}, nullptr},
      {DeviceButton::hotspot, {376, 104, 17, 9}, nullptr},
  };
  for (const auto& c : cases) {
    const Rect& r = c.place;
    // A scoped enum cannot be written to a stream, so failure messages show its number.
    const int name = static_cast<int>(c.button);
    if (c.picture) {
      EXPECT_EQ(c.picture->rect, r) << "button " << name << " and its picture";
    }
    // Opposite corners and the middle. The far edges are exclusive: GAME A starts at x 370 and is
    // 28 wide, so it takes 370 to 397, and 398 is already outside.
    for (const auto& [x, y] : {std::pair{r.x, r.y}, std::pair{r.x + r.w - 1, r.y + r.h - 1},
                               std::pair{r.x + r.w / 2, r.y + r.h / 2}}) {
      EXPECT_EQ(device_button_at(x, y), c.button) << "button " << name << " at " << x << "," << y;
    }
    // One point just beyond each edge, in the order left, top, right and bottom.
    for (const auto& [x, y] :
         {std::pair{r.x - 1, r.y}, std::pair{r.x, r.y - 1}, std::pair{r.x + r.w, r.y + r.h - 1},
          std::pair{r.x + r.w - 1, r.y + r.h}}) {
      // Asks only for a different answer, not for none, because buttons can touch: the point above
      // the hotspot, 376,103, belongs to TIME, which covers y 84 to 103.
      EXPECT_NE(device_button_at(x, y), std::optional<DeviceButton>(c.button))
          << "button " << name << " at " << x << "," << y;
    }
  }
}

TEST(DeviceButtons, TooltipsAndPointers) {
  const struct {
    DeviceButton button;
    const char* tooltip;
    bool hand;
  } cases[] = {
      {DeviceButton::game_a, "Game A start", true},
      {DeviceButton::game_b, "Game B start", true},
      {DeviceButton::time, "Time / Alarm / Demo mode", true},
      {DeviceButton::alarm, "Alarm set", false},
      {DeviceButton::acl, "Reset / Clear", false},
      {DeviceButton::left, "Use [Q] key for left", true},
      {DeviceButton::right, "Use [P] key for right", true},
      {DeviceButton::menu, "Menu", false},
      {DeviceButton::hotspot, "", false},
  };
  // Tooltip and hand pointer are independent: alarm, ACL and menu have a tooltip but no hand, and
  // the hotspot has neither.
  for (const auto& c : cases) {
    EXPECT_EQ(device_button_tooltip(c.button), c.tooltip);
    EXPECT_EQ(device_button_points(c.button), c.hand) << c.tooltip;
  }
}

}  // namespace
}  // namespace vz
