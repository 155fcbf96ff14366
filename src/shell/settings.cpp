/*
 * Turns stored setting texts into checked values, driven by the KeyDef rows. A read builds the key
 * name, fetches the text and passes it through a value rule; read_text alone among the typed
 * readers returns it unchanged. read_int builds on read_number, so rounding comes after the range
 * rule. get_setting and save_setting bypass the definitions and use the section and key as given.
 */
#include "shell/settings.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/machine.h"
#include "core/text.h"

namespace vz {

std::span<const KeyDef> key_table() {
  static constexpr std::array kAll = {keys::viewed,       keys::ext_hiscore, keys::brightness,
                                      keys::alarm_active, keys::alarm_hora,  keys::alarm_minuto,
                                      keys::use_dir_keys, keys::nt,          keys::use_joystick,
                                      keys::joy_def,      keys::joy_eq,      keys::hiscore_a,
                                      keys::hiscore_b,    keys::ext_score_a, keys::ext_score_b,
                                      keys::ext_name_a,   keys::ext_name_b,  keys::ext_stamp_a,
                                      keys::ext_stamp_b,  keys::slot,        keys::slot_stamp};
  return kAll;
}

// A single key ignores n. For numbered keys n is not checked against count, so the caller must
// stay within 1 to count.
std::string key_name(const KeyDef& def, int n) {
  std::string name(def.key);
  if (def.count > 0) name += std::to_string(n);
  return name;
}

std::string get_setting(Machine& m, const std::string& section, const std::string& key) {
  return m.host.settings().get(section, key);
}

bool save_setting(Machine& m, const std::string& section, const std::string& key,
                  const std::string& text) {
  return m.host.settings().save(section, key, text);
}

double number_from_text(const KeyDef& def, std::string_view text) {
  // An absent key skips the range rule and takes its own default: ext_hiscore reads as 1 when
  // nothing is stored.
  if (text.empty()) return def.absent;
  const double v = leading_number(text);
  switch (def.rule) {
    case RangeRule::none:
      return v;
    case RangeRule::interval:
      return v < def.lo || v > def.hi ? def.out_of_range : v;
    case RangeRule::either:
      return v != def.lo && v != def.hi ? def.out_of_range : v;
  }
  return v;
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
  // Converting a double outside the range of int is undefined, so both ends return before the
  // cast.
  if (v >= kMax) return std::numeric_limits<int>::max();
  if (v <= -kMax) return std::numeric_limits<int>::min();
  const double whole = std::nearbyint(v);
  // An alarm_active of 0.5 passes its interval but becomes kNoChoice, while an alarm_hora of 22.6
  // becomes 23. An hour of 23.4 has already been turned into 0 by the range rule.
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
