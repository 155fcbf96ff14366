// SPDX-License-Identifier: MIT
#pragma once
// The device face as data: every LCD segment and device button is a sprite with a
// place, a size, a visibility and a picture. Lighting a segment is showing it.

#include <array>
#include <cstdint>
#include <string>

namespace vz {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// What a picture depicts; with its index and brightness level it names one
// rendered picture (and the artwork element it comes from).
enum class Art : std::uint8_t {
  none,
  front,    // device front
  back,     // device back
  tipo,     // jumper at path position 1..21
  tip_bal,  // person waiting at window 1..2
  cami1,    // stretcher box 1: 0 without bearers (the front beneath it), 1 with them
  cami2,
  cami3,
  muerto,  // fall segment 1..6
  miss,
  angel,
  sgame,   // 1..2
  digi,    // 0..9 digits, 10 the narrow leading 1, 11 blank
  points,  // the colon
  ampm,    // 0 AM, 1 PM
  bombe,   // rescuer figures 0..4
  fuego,   // smoke frames 0..8 (0: no puffs)
  ank,
  botrojo,  // 0 pressed, 1 released
  botfunc,  // 0 released, 1 pressed
  botfino,  // 0 released, 1 pressed
};

struct Pic {
  Art art = Art::none;
  std::uint8_t index = 0;
  std::uint8_t level = 0;  // 1 high brightness, 0 low
  bool operator==(const Pic&) const = default;
};

struct Sprite {
  Rect rect;  // in device-picture pixels
  bool visible = false;
  Pic pic;
  void show() { visible = true; }
  void hide() { visible = false; }
  bool operator==(const Sprite&) const = default;
};

// The high-score overlay: a panel with labels and seven cover bars. Places are
// relative to the panel.
struct ScoreScreen {
  static constexpr Rect kRect{120, 66, 204, 129};
  // The cover bars keep their tops and width; they shrink from the bottom and are
  // painted in the panel's own colour, above the labels.
  static constexpr std::array<int, 7> kBarTop{20, 37, 49, 61, 73, 85, 97};
  static constexpr int kBarWidth = 145;
  static constexpr std::uint8_t kPanelRgb[3] = {48, 47, 64};

  bool visible = false;
  std::string title;
  std::array<std::string, 7> names;   // [1..5]
  std::array<std::string, 7> points;  // [1..6]; [6] is the extra row
  bool extra_row_visible = false;
  std::array<bool, 7> underlined{};    // rank rows [1..5]: number, name and score labels
  std::array<bool, 7> bar_visible{};   // cover bars [0..6]
  std::array<double, 7> bar_height{};  // px, in steps of a third of a pixel
  std::array<int, 7> bar_left{};
  bool operator==(const ScoreScreen&) const = default;
};

struct Scene {
  static constexpr int kWidth = 445;
  static constexpr int kHeight = 261;

  std::array<Sprite, 22> tipo;    // [1..21]; [0] is the spare that is never shown
  std::array<Sprite, 3> tip_bal;  // [1..2]
  std::array<Sprite, 4> cami;     // [1..3]
  std::array<Sprite, 7> muerto;   // [1..6]
  Sprite miss;
  std::array<Sprite, 4> angel;  // [1..3]
  std::array<Sprite, 3> sgame;  // [1..2]
  std::array<Sprite, 4> digit;  // [0..3]
  Sprite points, ampm, bombero, s_fuego, ank;

  // The device's buttons: their pictures and the places that take the mouse.
  Sprite bot_func_a, bot_func_b, bot_func_t, bot_fino_1, bot_fino_2, bot_left, bot_right;
  static constexpr Rect kBotFuncA{370, 24, 28, 20};
  static constexpr Rect kBotFuncB{370, 54, 28, 20};
  static constexpr Rect kBotFuncT{370, 84, 28, 20};
  static constexpr Rect kBotFino1{409, 44, 9, 10};
  static constexpr Rect kBotFino2{409, 74, 9, 10};
  static constexpr Rect kBotLeft{32, 163, 43, 43};
  static constexpr Rect kBotRight{369, 163, 43, 43};
  // The brand logo (the menu) and the hidden hotspot: no pictures of their own.
  static constexpr Rect kBotMenu{24, 36, 53, 45};
  static constexpr Rect kImage1{376, 104, 17, 9};

  ScoreScreen scores;

  Scene();  // the designed places, sizes and visibility

  // Every sprite in painting order: stretcher boxes first (their segments lie over
  // them), then the other segments, then the buttons.
  template <typename F>
  void for_each(F&& f) {
    for (int k = 1; k <= 3; ++k) f(cami[k]);
    for (int k = 1; k <= 21; ++k) f(tipo[k]);
    for (int k = 1; k <= 2; ++k) f(tip_bal[k]);
    for (int k = 1; k <= 6; ++k) f(muerto[k]);
    f(miss);
    for (int k = 1; k <= 3; ++k) f(angel[k]);
    for (int k = 1; k <= 2; ++k) f(sgame[k]);
    for (int k = 0; k <= 3; ++k) f(digit[k]);
    f(points);
    f(ampm);
    f(bombero);
    f(s_fuego);
    f(ank);
    for (Sprite* b :
         {&bot_func_a, &bot_func_b, &bot_func_t, &bot_fino_1, &bot_fino_2, &bot_left, &bot_right}) {
      f(*b);
    }
  }
  template <typename F>
  void for_each(F&& f) const {
    const_cast<Scene*>(this)->for_each([&](Sprite& s) { f(static_cast<const Sprite&>(s)); });
  }
};

}  // namespace vz
