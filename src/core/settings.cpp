// SPDX-License-Identifier: MIT
#include "core/settings.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/text.h"

namespace vz {

// Turns stored text into checked values and values into stored text, guided by the KeyDef row the
// caller passes in. A read builds the key's name, fetches the text and applies the row's rules, so
// unusable text gives a fallback value, not an error. A write becomes a SettingWrite, and the
// single-key saves pass save_all a list of one.
std::span<const KeyDef> key_table() {
// Keeps just the first column of the list, so the table holds a copy of each keys:: constant in
// list order.
#define VZ_KEY_ROW(name, ...) keys::name,
  static constexpr KeyDef kAll[] = {VZ_SETTING_KEYS(VZ_KEY_ROW)};
#undef VZ_KEY_ROW
  return kAll;
}

// A single key ignores n; for a numbered key the caller keeps n within 1..count, as nothing here
// checks it.
std::string key_name(const KeyDef& def, int n) {
  std::string name(def.key);
  if (def.count > 0) name += std::to_string(n);
  return name;
}

SettingWrite key_write(const KeyDef& def, std::string text, int n) {
  return SettingWrite{std::string(def.section), key_name(def, n), std::move(text)};
}

SettingWrite key_write(const KeyDef& def, int value, int n) {
  return key_write(def, std::to_string(value), n);
}

bool save_key(SettingsStore& store, const KeyDef& def, std::string text, int n) {
  const SettingWrite w = key_write(def, std::move(text), n);
  return store.save_all(std::span(&w, 1));
}

bool save_key(SettingsStore& store, const KeyDef& def, int value, int n) {
  return save_key(store, def, std::to_string(value), n);
}

namespace {

// A choice names whole values only: a fraction lies outside any range it has, as
// read_int would store it as kNoChoice.
bool in_range(const KeyDef& def, double v) {
  switch (def.rule) {
    case RangeRule::none:
      return true;
    case RangeRule::interval:
      // For Alarm/Active, 0.5 lies between 0 and 1 but fails as a choice.
      return v >= def.lo && v <= def.hi && (def.kind != KeyKind::choice || v == std::trunc(v));
    case RangeRule::either:
      return v == def.lo || v == def.hi;
  }
  return true;
}

}  // namespace

// Empty text and a bad value have separate fallbacks. For ext_hiscore, "" gives 1 (absent), "7"
// gives 1 (out_of_range), and "abc" gives 0, because leading_number finds no digits and 0 is
// allowed.
double number_from_text(const KeyDef& def, std::string_view text) {
  if (text.empty()) return def.absent;
  const double v = leading_number(text);
  return in_range(def, v) ? v : def.out_of_range;
}

std::string name_from_text(std::string_view text) {
  const std::size_t n = char_count(text);
  return n == 0 || n > 3 ? "???" : std::string(text);
}

double read_number(SettingsStore& store, const KeyDef& def, int n) {
  return number_from_text(def, store.get(std::string(def.section), key_name(def, n)));
}

int read_int(SettingsStore& store, const KeyDef& def, int n) {
  const double v = read_number(store, def, n);
  // Saturate: a huge stored number still reads as "not zero".
  constexpr double kMax = std::numeric_limits<int>::max();
  // Both limits are tested before the cast, since converting a double that does not fit an int is
  // undefined.
  if (v >= kMax) return std::numeric_limits<int>::max();
  if (v <= -kMax) return std::numeric_limits<int>::min();
  // The range rule ran on the unrounded number: an Hora of "22.5" becomes 22, while "23.4" was
  // already replaced by 0.
  const double whole = std::nearbyint(v);
  // Matters for choices with no range rule: a Joy_Def of "1.5" rounds to 2, differs from it and
  // gives kNoChoice.
  if (def.kind == KeyKind::choice && whole != v) return kNoChoice;
  return static_cast<int>(whole);
}

std::string read_name(SettingsStore& store, const KeyDef& def, int n) {
  return name_from_text(store.get(std::string(def.section), key_name(def, n)));
}

std::string read_text(SettingsStore& store, const KeyDef& def, int n) {
  return store.get(std::string(def.section), key_name(def, n));
}

}  // namespace vz
