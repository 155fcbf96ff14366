// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

#include "display/chrome.h"
#include "display/scene.h"

namespace vz {

// The working picture banks of the current brightness level.
struct PictureBanks {
  std::array<Pic, 2> i_botrojo;              // 0 pressed, 1 released
  std::array<Pic, 2> i_botfunc;              // 0 released, 1 pressed
  std::array<Pic, 2> i_botfino;              // 0 released, 1 pressed
  std::array<std::array<Pic, 2>, 4> i_cami;  // [1..3]: 0 empty, 1 with bearers
  std::array<Pic, 12> i_digi;
  std::array<Pic, 5> i_bombe;
  std::array<Pic, 2> i_ampm;
  std::array<Pic, 9> i_fuego;
};

struct DisplayState {
  int brightness = 0;   // 1 high, 0 low
  int sol_picture = 0;  // which sun the bar's brightness button shows: i_sol(0) or i_sol(1)
  std::string disp_digits;
  std::string disp_ampm;
  int flame_frame = 0;
  int flame_prev = 0;
  PictureBanks banks;
  Pic marco_pic, atras_pic;  // device front and back of the current level
  int menu_open = 0;
  int cami_vis_1 = 0, cami_vis_2 = 0, cami_vis_3 = 0;
  Chrome chrome;
};

}  // namespace vz
