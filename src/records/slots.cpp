// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/joystick_pause.h"
#include "core/machine.h"
#include "core/settings.h"
#include "core/text.h"
#include "display/display.h"
#include "engine/engine.h"
#include "records/records.h"
#include "records/slot_record.h"
#include "records/stamp.h"

namespace vz {

namespace {

constexpr const char* kStoreError = "Error during Load/Save-State operation";
// What a slot whose stamp fails reads as: shown and treated as empty.
const std::string kDamagedSlot = "0";

// Clamps before padding, so a field cannot outgrow its three digits and shift the ones after it:
// 1200 is stored as 999 and a negative value as 000.
std::string field3(long value) {
  return zero_pad(std::clamp(value, 0L, 999L), 3);
}

std::string field1(int value) {
  return std::to_string(std::clamp(value, 0, 9));
}

// The clamp comes before the XOR, so the result also stays within 0 to 999. A score of 125 is
// stored as 122, and applying the same mask to 122 gives 125 back.
int masked(int value) {
  return std::clamp(value, 0, 999) ^ kSlotMask;
}

// Saving and loading act only on a running game, and not while a miss is shown.
bool game_can_be_stored(Machine& m) {
  // Modes other than 1 and 2 are refused with a message, whereas a visible muerto 1, 3 or 5 below
  // makes the request end silently.
  const int mode = m.engine.game_mode;
  if (mode != 1 && mode != 2) {
    msgbox(m,
           "LOAD/SAVE-Game only available while the game is running\n\rPlease, start a new game "
           "(A/B) and try again",
           MsgIcon::exclamation);
    return false;
  }
  const Scene& s = m.scene;
  return !s.muerto[1].visible && !s.muerto[3].visible && !s.muerto[5].visible;
}

// Anything decode_slot rejects is listed as empty, which covers an unused slot, one marked damaged
// and a malformed record.
std::string slot_line(int n, const std::string& record) {
  const std::string head = std::to_string(n) + " - ";
  const std::optional<SlotFields> f = decode_slot(record);
  if (!f) return head + " [Empty]";
  return head + "  Game: " + (f->game_mode == 2 ? "B" : "A") +
         "   Score: " + std::to_string(f->score) + "   Lives: " + std::to_string(f->lives);
}

}  // namespace

// Six three-digit fields and two single digits make the 20 characters, and their order must match
// the offsets in decode_slot. Game 1, score 125, 3 lives, step 200, accel 10, accel_on 1 and zeros
// for the rest give 00612200420001000100.
std::string encode_slot(const SlotFields& f) {
  return field3(masked(f.game_mode)) + field3(masked(f.score)) + field3(masked(f.lives)) +
         field3(std::lround(f.step_ms)) + field3(std::lround(f.accel_ms)) + field3(f.accel_on) +
         field1(f.spawn_hold) + field1(f.score_rolled);
}

// Length and digits are checked first, so the fixed offsets below stay inside the text and each
// piece is a plain number.
std::optional<SlotFields> decode_slot(std::string_view record) {
  if (record.size() != 20 ||
      !std::all_of(record.begin(), record.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  auto num = [&](std::size_t pos, std::size_t len) {
    return static_cast<int>(leading_number(record.substr(pos, len)));
  };
  // Only the first three fields are masked on writing, so only they are XORed here.
  SlotFields f;
  f.game_mode = num(0, 3) ^ kSlotMask;
  f.score = num(3, 3) ^ kSlotMask;
  f.lives = num(6, 3) ^ kSlotMask;
  f.step_ms = num(9, 3);
  f.accel_ms = num(12, 3);
  f.accel_on = num(15, 3);
  f.spawn_hold = num(18, 1);
  f.score_rolled = num(19, 1);
  // Every other field loads as stored: the value-entry keys make games with many
  // lives or a slow pace, and their records must come back.
  if (f.game_mode != 1 && f.game_mode != 2) return std::nullopt;
  // No key makes a game without a pause between its phases: such a record was edited.
  if (f.step_ms == 0) return std::nullopt;
  return f;
}

bool choose_slot(Machine& m, const std::string& title) {
  RecordsState& r = m.records;
  SettingsStore& store = m.host.settings();
  // Index 0 is the result of this call. Clearing it first keeps an earlier choice from being taken
  // for the new one.
  r.slot_answer.clear();
  r.slot_record[0].clear();
  r.slot_stamp[0].clear();
  for (int n = 1; n <= 3; ++n) {
    r.slot_record[n] = read_text(store, keys::slot, n);
    r.slot_stamp[n] = read_text(store, keys::slot_stamp, n);
  }
  for (int n = 1; n <= 3; ++n) {
    const std::string& rec = r.slot_record[n];
    // A failed stamp changes only the copy in memory, and the stored slot stays as it is. Empty
    // records are skipped because there is nothing to verify.
    if (!rec.empty() && rec != kDamagedSlot && slot_stamp(rec) != r.slot_stamp[n]) {
      r.slot_record[n] = kDamagedSlot;
    }
  }
  std::string prompt = "Available slots:\r\n\r";
  for (int n = 1; n <= 3; ++n) prompt += slot_line(n, r.slot_record[n]) + "\n\r";
  prompt += "\r\n\rSelect (1,2,3)";

  // An empty answer counts as cancelling. Other input, such as 4 or 12, brings the same question
  // up again.
  for (;;) {
    const std::string answer = m.host.input_box(prompt, title, "");
    if (answer.empty()) return false;
    if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '3') {
      r.slot_answer = answer;
      const std::string& rec = r.slot_record[answer[0] - '0'];
      const std::optional<SlotFields> f = decode_slot(rec);
      // An empty slot is still a valid choice, since save_state can fill it. Index 0 then stays
      // empty, which is how load_state learns there is nothing to load.
      if (f) {
        r.slot_record[0] = rec;
        r.slot_fields = *f;
      }
      return true;
    }
  }
}

void save_state(Machine& m) {
  if (!game_can_be_stored(m)) return;
  const JoystickPause pause(m);
  if (!choose_slot(m, "SAVE Game")) return;
  RecordsState& r = m.records;
  // choose_slot returns true only with a single digit from 1 to 3, so this index needs no further
  // check.
  const int n = r.slot_answer[0] - '0';
  r.slot_record[0] = encode_slot(engine_snapshot(m));
  r.slot_stamp[0] = slot_stamp(r.slot_record[0]);
  // Stamp and record go together: a failed write leaves the old slot whole.
  const std::array writes{key_write(keys::slot_stamp, r.slot_stamp[0], n),
                          key_write(keys::slot, r.slot_record[0], n)};
  if (m.host.settings().save_all(writes)) {
    msgbox(m, "Game saved!", MsgIcon::information);
  } else {
    msgbox(m, kStoreError, MsgIcon::error);
  }
}

void load_state(Machine& m) {
  if (!game_can_be_stored(m)) return;
  const JoystickPause pause(m);
  // The check for an empty record also keeps slot_fields from an earlier choice out of
  // engine_restore, because choose_slot sets both together.
  if (!choose_slot(m, "LOAD Game") || m.records.slot_record[0].empty()) return;
  msgbox(m,
         "Game loaded!\n\rNotice: High scores of restored games will not be saved (to avoid fake "
         "records)",
         MsgIcon::information);
  do_blanc(m);
  m.records.restored_game = 1;
  engine_restore(m, m.records.slot_fields);
}

}  // namespace vz
