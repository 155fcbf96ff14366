// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <cctype>
#include <locale>

namespace vz {

// Reads and formats numbers and handles UTF-8 by code point. The character helpers decode with
// to_code_points, work on the 32-bit text and, where they return text, encode it again with
// to_utf8. A stray byte turns into the code point of the same value on the way in, so it comes
// back as a valid two-byte sequence: a lone 0xFF returns as U+00FF.
double leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  double sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  double value = 0;
  // Stops at the first other character, so "1e3" reads as 1. The cast is needed because isdigit is
  // undefined for a negative char.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
  }
  // Digits are optional on either side of the point: "5." reads as 5 and ".5" as 0.5.
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      value += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  return sign * value;
}

std::string zero_pad(long long value, int digits) {
  std::string s = std::to_string(value < 0 ? -value : value);
  // The width counts digits without the sign: -7 with three digits gives "-007".
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return value < 0 ? "-" + s : s;
}

std::u32string to_code_points(std::string_view utf8) {
  std::u32string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence, such
    // as a continuation byte.
    int len = b0 < 0x80           ? 1
              : (b0 >> 5) == 0x6  ? 2
              : (b0 >> 4) == 0xE  ? 3
              : (b0 >> 3) == 0x1E ? 4
                                  : 0;
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    // The length is checked first, so the loop below cannot read past the end of a text cut off
    // inside a character.
    bool ok = len > 0 && i + len <= utf8.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not valid readings either.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF would decode to 0x2F, but two bytes must give at least 0x80, so it is refused. Testing
    // ok first keeps cp from being judged after a failed read.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(cp);
      i += len;
    } else {
      out.push_back(b0);
      // Moves one byte, not len, so a good character after a broken lead byte survives: E2 41
      // gives U+00E2 and then "A".
      ++i;
    }
  }
  return out;
}

// Picks one to four bytes by the size of the value and does not check that it is a valid code
// point. U+20AC takes the three-byte branch and becomes E2 82 AC.
std::string to_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::size_t char_count(std::string_view utf8) {
  return to_code_points(utf8).size();
}

// Cuts between code points, so no UTF-8 sequence is split; a text of n or fewer characters keeps
// them all.
std::string first_chars(std::string_view utf8, std::size_t n) {
  std::u32string cps = to_code_points(utf8);
  if (cps.size() > n) cps.resize(n);
  return to_utf8(cps);
}

namespace {
// Case mapping beyond ASCII comes from a UTF-8 locale of the C library, when it has one.
const std::ctype<wchar_t>* unicode_ctype() {
  // The search runs once, on first use. The locale is never deleted, so the facet taken from it
  // stays valid until the program ends.
  static const std::locale* loc = []() -> const std::locale* {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      try {
        // std::locale throws runtime_error for a name the system does not know; the loop then
        // tries the next one.
        return new std::locale(name);
      } catch (const std::runtime_error&) {
      }
    }
    return nullptr;
  }();
  return loc ? &std::use_facet<std::ctype<wchar_t>>(*loc) : nullptr;
}
}  // namespace

std::string to_upper(std::string_view utf8) {
  std::u32string cps = to_code_points(utf8);
  for (char32_t& c : cps) {
    if (c < 0x80) {
      c = static_cast<char32_t>(std::toupper(static_cast<int>(c)));
    } else if (const auto* ct = unicode_ctype()) {
      // Maps one code point to one code point, so the character count stays the same. Without a
      // UTF-8 locale, characters beyond ASCII stay as they are.
      c = static_cast<char32_t>(ct->toupper(static_cast<wchar_t>(c)));
    }
  }
  return to_utf8(cps);
}

std::string printable_only(std::string_view utf8) {
  std::u32string cps = to_code_points(utf8);
  // Characters are dropped, not replaced: "a", tab, "b" becomes "ab". An ordinary space (0x20)
  // stays.
  std::erase_if(cps, [](char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
  });
  return to_utf8(cps);
}

}  // namespace vz
