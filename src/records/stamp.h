// SPDX-License-Identifier: MIT
#pragma once
// The stamp that guards stored records against editing: two sums over the record's
// text, written as their decimal texts joined.

#include <cstdint>
#include <string>
#include <string_view>

namespace vz {

// Part of the stored format: records written with other values fail the check.
inline constexpr std::string_view kStampPrefix = "~";
inline constexpr std::string_view kTableMarkerA = "LKA";
inline constexpr std::string_view kTableMarkerB = "LKB";
inline constexpr std::string_view kSlotMarker = "LKS";

struct Checksum {
  std::uint64_t sum1 = 0;
  std::uint64_t sum2 = 0;
  bool operator==(const Checksum&) const = default;
};

// Over the text's characters; a character's code is its Unicode code point (the
// ASCII code for ASCII). Padded with blanks to a multiple of four characters.
Checksum calc_checksum(std::string_view text);
std::string stamp_of(std::string_view text);

// game: 1 Game A, any other value Game B.
std::string rank_stamp(int game, int rank, std::string_view name, int score);
std::string slot_stamp(std::string_view record);

}  // namespace vz
