// SPDX-License-Identifier: MIT
#include "input/mouse.h"

#include <string>

#include "clock/clock.h"
#include "core/machine.h"
#include "engine/engine.h"
#include "input/bindings.h"
#include "input/input.h"

namespace vz {

namespace {

// Maps points on the device picture to buttons, and button events to the handlers behind them. One
// table, kButtons, serves hit testing, tooltips and the choice of the hand pointer. Presses and
// releases go through handlers(), which pairs the two functions of each button; the keyboard code
// enters by the same device_mouse_down and device_mouse_up. Clicks take their own route through
// device_click, where only the two small buttons and the hotspot do anything.
struct ButtonInfo {
  DeviceButton button;
  Rect rect;
  const char* tooltip;  // after "Use [KEY] " for a button that names its key
  bool hand;
  // Left empty, the tooltip is shown as it stands; only the left and right rows name a key.
  std::optional<KeyFunction> key = std::nullopt;
};

constexpr ButtonInfo kButtons[] = {
    {DeviceButton::game_a, Scene::kBotFuncA, "Game A start", true},
    {DeviceButton::game_b, Scene::kBotFuncB, "Game B start", true},
    {DeviceButton::time, Scene::kBotFuncT, "Time / Alarm / Demo mode", true},
    {DeviceButton::alarm, Scene::kBotFino1, "Alarm set", false},
    {DeviceButton::acl, Scene::kBotFino2, "Reset / Clear", false},
    {DeviceButton::left, Scene::kBotLeft, "key for left", true, KeyFunction::left},
    {DeviceButton::right, Scene::kBotRight, "key for right", true, KeyFunction::right},
    {DeviceButton::menu, Scene::kBotMenu, "Menu", false},
    {DeviceButton::hotspot, Scene::kImage1, "", false},
};

const ButtonInfo& info(DeviceButton b) {
  for (const ButtonInfo& i : kButtons) {
    if (i.button == b) return i;
  }
  // Every DeviceButton has a row, so this is reached only by a value outside the enum.
  return kButtons[0];
}

}  // namespace

std::optional<DeviceButton> device_button_at(int x, int y) {
  // The first row that contains the point wins, so table order decides wherever two areas overlap.
  for (const ButtonInfo& i : kButtons) {
    if (i.rect.contains(x, y)) return i.button;
  }
  return std::nullopt;
}

std::string device_button_tooltip(DeviceButton b) {
  const ButtonInfo& i = info(b);
  // For the left button this joins "Use ", the mark of its key and "key for left"; the hotspot's
  // empty text comes back as an empty string.
  return i.key ? "Use " + key_mark(*i.key) + " " + i.tooltip : i.tooltip;
}

bool device_button_points(DeviceButton b) {
  return info(b).hand;
}

void bot_fino_1_MouseDown(Machine& m) {
  m.scene.bot_fino_1.pic = m.display.banks.i_botfino[1];
}
void bot_fino_1_MouseUp(Machine& m) {
  m.scene.bot_fino_1.pic = m.display.banks.i_botfino[0];
}
void bot_fino_2_MouseDown(Machine& m) {
  m.scene.bot_fino_2.pic = m.display.banks.i_botfino[1];
}
void bot_fino_2_MouseUp(Machine& m) {
  m.scene.bot_fino_2.pic = m.display.banks.i_botfino[0];
}

namespace {

using Handler = void (*)(Machine&, int button, int shift, double x, double y);

// The small buttons' press and release only swap their pictures.
template <void (*F)(Machine&)>
void picture_only(Machine& m, int, int, double, double) {
  // F is a template argument, so each instance is a plain function that fits the Handler pointer
  // type.
  F(m);
}

// Stands in for buttons without a press or release action, so callers can use the pointers without
// a null test.
void nothing(Machine&, int, int, double, double) {}

struct Handlers {
  Handler down, up;
};

Handlers handlers(DeviceButton b) {
  switch (b) {
    case DeviceButton::game_a:
      return {bot_func_a_MouseDown, bot_func_a_MouseUp};
    case DeviceButton::game_b:
      return {bot_func_b_MouseDown, bot_func_b_MouseUp};
    case DeviceButton::time:
      return {bot_func_t_MouseDown, bot_func_t_MouseUp};
    case DeviceButton::left:
      return {bot_left_MouseDown, bot_left_MouseUp};
    case DeviceButton::right:
      return {bot_right_MouseDown, bot_right_MouseUp};
    case DeviceButton::alarm:
      return {picture_only<bot_fino_1_MouseDown>, picture_only<bot_fino_1_MouseUp>};
    case DeviceButton::acl:
      return {picture_only<bot_fino_2_MouseDown>, picture_only<bot_fino_2_MouseUp>};
    case DeviceButton::menu:
    case DeviceButton::hotspot:
      return {nothing, nothing};
  }
  return {nothing, nothing};
}

}  // namespace

void device_mouse_down(Machine& m, DeviceButton b, int shift) {
  handlers(b).down(m, 1, shift, 0, 0);
}

void device_mouse_up(Machine& m, DeviceButton b, int shift) {
  handlers(b).up(m, 1, shift, 0, 0);
}

void device_click(Machine& m, DeviceButton b) {
  switch (b) {
    case DeviceButton::alarm:
      return bot_fino_1_Click(m);
    case DeviceButton::acl:
      return bot_fino_2_Click(m);
    case DeviceButton::hotspot:
      return Image1_Click(m);
    default:
      // The other buttons act on press and release, so their click has nothing left to do.
      return;  // the menu spot is the window's (it opens the pop-up menu)
  }
}

}  // namespace vz
