// SPDX-License-Identifier: MIT
#include "tests/support/stored_records.h"

#include <string>

#include "core/settings.h"
#include "records/stamp.h"

namespace vz::test {

// Recomputes stamps from the stored fields and compares them with the stored ones. A table fails
// at the first rank with points whose stamp differs, and a slot gets one of three states. Any game
// other than 1 selects the second set of keys.
bool table_stamps_match(SettingsStore& store, int game) {
  const KeyDef& score = game == 1 ? keys::ext_score_a : keys::ext_score_b;
  const KeyDef& name = game == 1 ? keys::ext_name_a : keys::ext_name_b;
  const KeyDef& stamp = game == 1 ? keys::ext_stamp_a : keys::ext_stamp_b;
  for (int r = 1; r <= 5; ++r) {
    const int points = read_int(store, score, r);
    if (points != 0 &&
        read_text(store, stamp, r) != rank_stamp(game, r, read_text(store, name, r), points)) {
      return false;
    }
  }
  return true;
}

StoredSlot stored_slot(SettingsStore& store, int n) {
  const std::string record = read_text(store, keys::slot, n);
  // Tested before the stamp, so a stamp left beside an empty record gives empty, not damaged.
  if (record.empty()) return StoredSlot::empty;
  return read_text(store, keys::slot_stamp, n) == slot_stamp(record) ? StoredSlot::stamped
                                                                     : StoredSlot::damaged;
}

}  // namespace vz::test
