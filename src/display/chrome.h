// SPDX-License-Identifier: MIT
#pragma once
// The main window around the device face: bar, hint line and views.

#include <string>

#include "display/scene.h"

namespace vz {

enum class WindowState { normal, minimized, maximized };

struct Chrome {
  // The captioned window's client area and the device picture's place in it.
  static constexpr int kClientWidth = 464, kClientHeight = 337;
  static constexpr Rect kMarcoCaptioned{8, 20, 449, 265};

  // Window.
  std::string caption = "Velmora-Zolt Simulator";
  WindowState window_state = WindowState::normal;
  bool window_visible = true;
  bool shaped = false;            // cut to the device's outline
  bool black_background = false;  // black background and the blue-cross pointer
  int outer_width = 0, outer_height = 0;

  // Controls of the client area (window coordinates).
  Rect marco = kMarcoCaptioned;
  bool marco_visible = true;
  bool marco_border = true;
  bool atras_visible = false;
  bool box_visible = true;  // the start picture
  bool label3_visible = true;
  bool barra_visible = true;

  // Bar buttons that stay disabled until the start click.
  bool sol_enabled = false;
  bool command2_enabled = false;  // Maximize
  bool command4_enabled = false;  // Hide window
  bool command9_enabled = false;  // Minimize

  bool operator==(const Chrome&) const = default;
};

}  // namespace vz
