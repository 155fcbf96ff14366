// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// Leading blanks and tabs are skipped, then a sign, digits and one decimal point are taken, and
// reading stops at the first character that does not fit. The sign must touch the number, so "- 3"
// gives 0. Exponents are not understood: "1e3" gives 1.
TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},          {"   42", 42},  {"\t7", 7},  {"-1", -1},
      {"+5", 5},        {"3.75", 3.75}, {".5", 0.5}, {"12abc", 12},
      {"12.5.6", 12.5}, {"a12", 0},     {"-", 0},    {"- 3", 0},
      {"1000", 1000},   {"210", 210},   {"007", 7},  {"  -0.25x", -0.25},
      {"1e3", 1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leading_number(c.text), c.value) << c.text;
}

TEST(ZeroPad, PadsToTheGivenWidthAndNeverCuts) {
  EXPECT_EQ(zero_pad(7, 3), "007");
  EXPECT_EQ(zero_pad(0, 3), "000");
  EXPECT_EQ(zero_pad(999, 3), "999");
  EXPECT_EQ(zero_pad(1234, 3), "1234");
  EXPECT_EQ(zero_pad(5, 2), "05");
}

// The ë takes two bytes in UTF-8, so a cut after three bytes of "Zoëa" would split it.
TEST(Utf8, CountsCutsAndUpperCasesCharactersNotBytes) {
  EXPECT_EQ(char_count("Zoë"), 3u);
  EXPECT_EQ(first_chars("Zoëa", 3), "Zoë");
  EXPECT_EQ(first_chars("ab", 3), "ab");
  EXPECT_EQ(to_upper("zoë"), "ZOË");
  EXPECT_EQ(to_upper("abc?1"), "ABC?1");
}

// Control characters go, tab and line breaks included, and so do direction marks. Blanks that take
// up room are kept.
TEST(Utf8, PrintableOnlyDropsWhatShowsNothing) {
  const struct {
    const char* text;
    const char* kept;
  } cases[] = {
      {"abc", "abc"},
      {"Zo\xc3\xab \xe2\x82\xac", "Zo\xc3\xab \xe2\x82\xac"},  // ë, a blank, €
      {"\x01\x07\x1b\t\n\r\x7f", ""},
      {"a\xc2\x85\xc2\xa0z", "a\xc2\xa0z"},  // NEL goes, the no-break space stays
      {"\xe2\x80\x8b\xe2\x80\xa8\xe2\x80\xa9\xe2\x80\xae\xe2\x81\xa6\xef\xbb\xbf", ""},
      {"A\xd8\x9cZ", "AZ"},  // the Arabic letter mark, a direction mark like the others
  };
  for (const auto& c : cases) EXPECT_EQ(printable_only(c.text), c.kept) << c.text;
}

TEST(Utf8, InvalidBytesReadAsThemselves) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  const std::u32string cps = to_code_points(
      "a\xff"
      "b");
  EXPECT_EQ(cps, (std::u32string{U'a', 0xFF, U'b'}));
  EXPECT_EQ(to_code_points("\xc3"), std::u32string{0xC3});  // truncated sequence
}

}  // namespace
}  // namespace vz
