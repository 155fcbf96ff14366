// SPDX-License-Identifier: MIT
#include "records/stamp.h"

#include "core/text.h"

namespace vz {

// For ABCD the codes 65 to 68 give (5 | 1) & (3 | 7) = 5 for sum1 and 266 for sum2, so stamp_of
// returns 5266. Empty text leaves both sums at 0.
Checksum calc_checksum(std::string_view text) {
  std::u32string c = to_code_points(text);
  // The loop reads four codes at a time, so without the padding the last group could run past the
  // end. Five characters become eight.
  if (c.size() % 4 != 0) c.append(4 - c.size() % 4, U' ');
  Checksum sum;
  for (std::size_t i = 0; i < c.size(); i += 4) {
    const std::uint64_t c1 = c[i], c2 = c[i + 1], c3 = c[i + 2], c4 = c[i + 3];
    sum.sum1 += ((c1 ^ c4) | (c2 ^ c3)) & ((c1 ^ c2) | (c3 ^ c4));
    sum.sum2 += c1 + c2 + c3 + c4;
  }
  return sum;
}

std::string stamp_of(std::string_view text) {
  const Checksum sum = calc_checksum(text);
  return std::to_string(sum.sum1) + std::to_string(sum.sum2);
}

std::string rank_stamp(int game, int rank, std::string_view name, int score) {
  const std::string points = zero_pad(score, 3);
  std::string text(kStampPrefix);
  text += std::to_string(rank);
  text += name;
  text += game == 1 ? kTableMarkerA : kTableMarkerB;
  text += points;
  text += name;
  text += points;
  return stamp_of(text);
}

std::string slot_stamp(std::string_view record) {
  std::string text(kStampPrefix);
  text += record;
  text += kSlotMarker;
  return stamp_of(text);
}

}  // namespace vz
