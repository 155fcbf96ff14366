// SPDX-License-Identifier: MIT
#include "display/scene.h"

namespace vz {

namespace {

// Pictures start at level 0; apply_level_pictures and the redraw after it bring in the chosen
// level.
Sprite sprite(const Rect& r, bool visible, Art art, int index = 0) {
  return Sprite{r, visible, Pic{art, static_cast<std::uint8_t>(index), 0}};
}

Sprite sprite(int x, int y, int w, int h, bool visible, Art art, int index = 0) {
  return sprite(Rect{x, y, w, h}, visible, art, index);
}

}  // namespace

// Lights most of the display at the start: only tipo, sgame, bombero and ank are hidden. Element 0
// of tip_bal, cami, muerto, angel and sgame is left at its default, hidden and without a picture.
Scene::Scene() {
  // The row number is the path position and also the picture index; row 0 is an empty rectangle
  // for the spare.
  static constexpr Rect kTipo[22] = {
      {0, 0, 0, 0},       {142, 100, 15, 15}, {145, 119, 15, 13}, {149, 133, 14, 16},
      {155, 150, 16, 13}, {163, 134, 14, 16}, {166, 117, 15, 14}, {172, 100, 13, 14},
      {181, 90, 14, 12},  {193, 100, 14, 14}, {195, 117, 13, 14}, {199, 135, 14, 13},
      {206, 151, 15, 12}, {215, 134, 14, 15}, {218, 116, 14, 14}, {229, 101, 16, 15},
      {241, 114, 16, 17}, {244, 132, 19, 17}, {253, 150, 16, 14}, {265, 133, 15, 15},
      {278, 122, 16, 11}, {286, 135, 16, 11}};
  for (int k = 0; k <= 21; ++k) {
    const Rect& r = kTipo[k];
    tipo[k] = sprite(r.x, r.y, r.w, r.h, false, Art::tipo, k);
  }
  tip_bal[1] = sprite(133, 88, 16, 13, true, Art::tip_bal, 1);
  tip_bal[2] = sprite(131, 113, 13, 14, true, Art::tip_bal, 2);

  cami[1] = sprite(140, 150, 44, 34, true, Art::cami1, 0);
  cami[2] = sprite(190, 152, 45, 32, true, Art::cami2, 0);
  cami[3] = sprite(239, 150, 47, 34, true, Art::cami3, 0);

  // The segments go in pairs, a small one and a wide one just below it, at stretcher boxes 1, 2
  // and 3 in turn.
  muerto[1] = sprite(158, 172, 12, 4, true, Art::muerto, 1);
  muerto[2] = sprite(148, 176, 35, 9, true, Art::muerto, 2);
  muerto[3] = sprite(209, 171, 10, 5, true, Art::muerto, 3);
  muerto[4] = sprite(194, 176, 39, 8, true, Art::muerto, 4);
  muerto[5] = sprite(255, 172, 11, 4, true, Art::muerto, 5);
  muerto[6] = sprite(239, 176, 39, 7, true, Art::muerto, 6);

  miss = sprite(293, 67, 19, 7, true, Art::miss);
  // Numbered from right to left, 14 pixels apart.
  angel[1] = sprite(308, 73, 13, 16, true, Art::angel);
  angel[2] = sprite(294, 73, 13, 16, true, Art::angel);
  angel[3] = sprite(280, 73, 13, 16, true, Art::angel);
  sgame[1] = sprite(127, 185, 29, 7, false, Art::sgame, 1);
  sgame[2] = sprite(289, 185, 29, 7, false, Art::sgame, 2);

  // At the start the digits read 18:88. The box of digit[0] ends at x 223, 3 pixels into digit[1],
  // which starts at 220; for_each visits digit[1] later, so it is painted on top.
  digit[0] = sprite(212, 66, 11, 18, true, Art::digi, 10);
  digit[1] = sprite(220, 66, 11, 18, true, Art::digi, 8);
  digit[2] = sprite(240, 66, 11, 18, true, Art::digi, 8);
  digit[3] = sprite(256, 66, 11, 18, true, Art::digi, 8);
  points = sprite(233, 70, 5, 11, true, Art::points);
  ampm = sprite(195, 68, 12, 14, true, Art::ampm, 0);
  bombero = sprite(287, 90, 37, 41, false, Art::bombe, 2);
  s_fuego = sprite(139, 67, 45, 22, true, Art::fuego, 8);
  ank = sprite(258, 92, 20, 27, false, Art::ank);

  // All buttons start released: picture 0 here, but picture 1 for the two botrojo buttons.
  bot_func_a = sprite(kBotFuncA, true, Art::botfunc, 0);
  bot_func_b = sprite(kBotFuncB, true, Art::botfunc, 0);
  bot_func_t = sprite(kBotFuncT, true, Art::botfunc, 0);
  bot_fino_1 = sprite(kBotFino1, true, Art::botfino, 0);
  bot_fino_2 = sprite(kBotFino2, true, Art::botfino, 0);
  bot_left = sprite(kBotLeft, true, Art::botrojo, 1);
  bot_right = sprite(kBotRight, true, Art::botrojo, 1);
}

}  // namespace vz
