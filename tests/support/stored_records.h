// SPDX-License-Identifier: MIT
#pragma once
// Whether the records a store holds carry the stamps that match them, checked the
// way the program checks them when it reads them.

#include "core/settings_store.h"

namespace vz::test {

// game 1: the Game A table; ranks with a score of 0 carry no stamp.
bool table_stamps_match(SettingsStore& store, int game);

enum class StoredSlot { empty, stamped, damaged };
StoredSlot stored_slot(SettingsStore& store, int n);

}  // namespace vz::test
