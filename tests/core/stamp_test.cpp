// SPDX-License-Identifier: MIT
#include "records/stamp.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(Stamp, WorkedValues) {
  EXPECT_EQ(calc_checksum("abc"), (Checksum{65, 326}));
  EXPECT_EQ(stamp_of("abc"), "65326");
  EXPECT_EQ(stamp_of("abcd"), "5394");
  EXPECT_EQ(stamp_of(""), "00");
}

TEST(Stamp, PaddingRules) {
  // Blanks up to the next multiple of four change nothing.
  EXPECT_EQ(stamp_of("abc "), stamp_of("abc"));
  // A whole group of blanks adds 128 to the second sum only.
  const Checksum a = calc_checksum("abcd"), b = calc_checksum("abcd    ");
  EXPECT_EQ(b.sum1, a.sum1);
  EXPECT_EQ(b.sum2, a.sum2 + 128);
  // Four equal characters add nothing to the first sum.
  EXPECT_EQ(calc_checksum("zzzz").sum1, 0u);
}

TEST(Stamp, CharacterOutsideAsciiCountsByItsCodePoint) {
  // 'ë' is U+00EB: one character, code 235.
  EXPECT_EQ(calc_checksum("Zoë").sum2, 90u + 111 + 235 + 32);
  EXPECT_EQ(calc_checksum("\xF0\x9F\x94\xA5").sum2, 0x1F525u + 3 * 32);  // one emoji, padded
}

TEST(Stamp, RankStampBindsRankTableNameAndScore) {
  const std::string base = rank_stamp(1, 1, "ABC", 120);
  EXPECT_EQ(base, rank_stamp(1, 1, "ABC", 120));
  EXPECT_NE(base, rank_stamp(2, 1, "ABC", 120));
  EXPECT_NE(base, rank_stamp(1, 2, "ABC", 120));
  EXPECT_NE(base, rank_stamp(1, 1, "ABD", 120));
  EXPECT_NE(base, rank_stamp(1, 1, "ABC", 121));
  // The text stamped is prefix, rank, name, marker, padded score, name, score.
  EXPECT_EQ(rank_stamp(1, 3, "Q", 7), stamp_of("~3QLKA007Q007"));
  EXPECT_EQ(slot_stamp("00100200300"), stamp_of("~00100200300LKS"));
}

}  // namespace
}  // namespace vz
