// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

namespace vz {

// One extended high-score table: rows 1..5 are the ranks, row 6 is scratch.
struct ScoreTable {
  std::array<int, 7> score{};
  std::array<std::string, 7> name;
  std::array<std::string, 7> stamp;
};

// The eight fields a saved-game slot carries.
struct SlotFields {
  int game_mode = 0;
  int score = 0;
  int lives = 0;
  double step_ms = 0;
  double accel_ms = 0;
  int accel_on = 0;
  int spawn_hold = 0;
  int score_rolled = 0;
  bool operator==(const SlotFields&) const = default;
};

struct RecordsState {
  int hiscore_a = 0, hiscore_b = 0;
  ScoreTable ext_a, ext_b;
  int ext_hiscores = 0;
  int recording_game = 0;
  int restored_game = 0;
  int tables_missing = 0;
  std::string entered_name;
  int scores_drawing = 0;

  // Slot chooser.
  std::string slot_answer;
  std::array<std::string, 4> slot_record;  // [1..3]; [0] the chosen or saved record
  std::array<std::string, 4> slot_stamp;
  SlotFields slot_fields;
};

}  // namespace vz
