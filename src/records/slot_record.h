// SPDX-License-Identifier: MIT
#pragma once
// The 20-digit text a saved-game slot holds.

#include <optional>
#include <string>
#include <string_view>

#include "records/state.h"

namespace vz {

// Scrambles game, score and lives. XOR keeps every value 0..999 within three digits
// only for masks 0 to 7 (with 8, 992 already becomes 1000): 7 is the largest.
inline constexpr int kSlotMask = 7;

// Fields outside their stored width are clamped into it.
std::string encode_slot(const SlotFields& f);
// Empty when the text is not a record of a running game: 20 digits, game 1 or 2.
std::optional<SlotFields> decode_slot(std::string_view record);

}  // namespace vz
