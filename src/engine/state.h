// SPDX-License-Identifier: MIT
#pragma once

#include <array>

namespace vz {

// tipo_state(-2..30): -2 lower balcony slot, -1 upper balcony slot (0 empty, n the
// countdown), 1..21 path positions (0 empty, 1 a jumper, 2 caught on arrival).
class TipoStates {
 public:
  static constexpr int kFirst = -2;
  static constexpr int kLast = 30;
  int& operator[](int k) { return v_[k - kFirst]; }
  int operator[](int k) const { return v_[k - kFirst]; }
  void clear() { v_.fill(0); }
  bool operator==(const TipoStates&) const = default;

 private:
  std::array<int, kLast - kFirst + 1> v_{};
};

struct EngineState {
  int game_mode = 0;  // 0 none, 1 Game A, 2 Game B
  TipoStates tipo_state;
  int jumpers_out = 0;
  int cami_pos = 0;
  int score = 0;
  int score_rolled = 0;
  int lives = 0;
  double step_ms = 0;
  int accel_on = 0;
  double accel_ms = 0;
  int spawn_hold = 0;
  int force_low_slot = 0;
  int miss_running = 0;
  int loop_warm = 0;
  int jumper_moved = 0;
  int idle_cycles = 0;
  int path_i = 0;
  int game_a_down = 0, game_b_down = 0;
  int left_down = 0, right_down = 0;
  int al_left_held = 0, al_right_held = 0;
  double al_repeat = 0;
};

}  // namespace vz
