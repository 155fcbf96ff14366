// SPDX-License-Identifier: MIT
#pragma once

#include <array>

namespace vz {

inline constexpr double kNoReturnPending = -666;

struct ClockState {
  // Clock face and TIME.
  int time_mode = 0;
  int alarm_time_shown = 0;
  int time_button_down = 0;
  int time_held = 0;
  int start_pending = 0;
  int acl_state = 0;
  double game_over_at = 0;  // seconds since midnight when the last game ended
  int clock_ticks = 0;
  int scores_ticks = 0;
  int scores_game = 0;

  // Alarm.
  int alarm_hour = 0;
  int alarm_minute = 0;
  int alarm_on = 0;
  int alarm_set_mode = 0;
  int alarm_done = 0;
  int alarm_ringing = 0;
  double alarm_step_ms = 0;
  double alarm_set_stamp = 0;

  // Demonstration script.
  std::array<int, 101> demo_cami{};
  std::array<int, 101> demo_tipo1{};
  std::array<int, 101> demo_tipo2{};
  std::array<int, 101> demo_tipo3{};
  int demo_idx_cami = 0, demo_idx_1 = 0, demo_idx_2 = 0, demo_idx_3 = 0;
};

}  // namespace vz
