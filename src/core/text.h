// SPDX-License-Identifier: MIT
#pragma once
// Text helpers shared by every subsystem. Text is UTF-8; "characters" are code points.

#include <string>
#include <string_view>

namespace vz {

// The leading number of a text: leading blanks, an optional sign, digits, a decimal
// point and a fraction; 0 when the text does not start with a number.
double leading_number(std::string_view text);

// A number formatted with at least `digits` digits, zero-padded ("000" style).
std::string zero_pad(long long value, int digits);

// Code points of a UTF-8 text; a byte that is not part of a valid sequence stands
// for itself (0x80..0xFF), so every text has a stable reading.
std::u32string to_code_points(std::string_view utf8);
std::string to_utf8(std::u32string_view text);

std::size_t char_count(std::string_view utf8);
std::string first_chars(std::string_view utf8, std::size_t n);
std::string to_upper(std::string_view utf8);
// The text without the characters that show nothing but act on the text around
// them: control characters (tab, line feed, escape...), line and paragraph
// separators, and the invisible format characters (zero-width, direction marks).
std::string printable_only(std::string_view utf8);

}  // namespace vz
