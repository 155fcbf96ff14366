// SPDX-License-Identifier: MIT
#pragma once
// Every section and key the program keeps, with how stored text reads back, and
// the typed reads and writes: no other code names a section or a key.

#include <span>
#include <string>
#include <string_view>

#include "core/settings_store.h"

namespace vz {

enum class KeyKind {
  number,  // a quantity: a fraction is rounded once the range rule has passed it
  choice,  // names a setting; only whole values are ever compared with it
  name,
  text,
};

enum class RangeRule {
  none,      // any number is kept
  interval,  // valid from lo to hi; for a choice, only the whole values between
  either,    // valid only lo or hi
};

struct KeyDef {
  std::string_view section;
  std::string_view key;  // for numbered keys, the prefix before the number
  int count;             // 0: a single key; n: the keys key1..keyn
  KeyKind kind;
  double absent;  // what an empty text reads as
  RangeRule rule;
  double lo, hi;
  double out_of_range;  // what a value outside the valid set becomes
};

// Every key, once: NAME, section, key (for numbered keys the prefix before the
// number), count (0: a single key; n: the keys key1..keyn), kind, what an empty
// text reads as, range rule, lo, hi, what a value outside the valid set becomes.
// Each line gives keys::NAME and a row of key_table().
// clang-format off
#define VZ_SETTING_KEYS(X) \
  X(viewed,       "General",             "Viewed",            0, choice, 0, none,     0, 0,   0) \
  X(ext_hiscore,  "Setup",               "Extended HiScore",  0, choice, 1, either,   0, 1,   1) \
  X(brightness,   "Setup",               "Brightness",        0, choice, 0, either,   0, 1,   0) \
  X(alarm_active, "Alarm",               "Active",            0, choice, 0, interval, 0, 1,   0) \
  X(alarm_hora,   "Alarm",               "Hora",              0, number, 0, interval, 0, 23,  0) \
  X(alarm_minuto, "Alarm",               "Minuto",            0, number, 0, interval, 0, 59,  0) \
  X(use_dir_keys, "Setup",               "Use DirectionKeys", 0, choice, 0, none,     0, 0,   0) \
  X(nt,           "Setup",               "NT",                0, choice, 0, none,     0, 0,   0) \
  X(use_joystick, "Setup",               "Use Joystick",      0, choice, 0, either,   0, 1,   0) \
  X(joy_def,      "Setup",               "Joy_Def",           0, choice, 0, none,     0, 0,   0) \
  X(joy_eq,       "Setup",               "Joy_Eq",            6, choice, 0, none,     0, 0,   0) \
  X(hiscore_a,    "HiScores",            "GameA",             0, number, 0, interval, 0, 999, 0) \
  X(hiscore_b,    "HiScores",            "GameB",             0, number, 0, interval, 0, 999, 0) \
  X(ext_score_a,  "Extended_HiScores_A", "Score",             5, number, 0, interval, 0, 999, 0) \
  X(ext_score_b,  "Extended_HiScores_B", "Score",             5, number, 0, interval, 0, 999, 0) \
  X(ext_name_a,   "Extended_HiScores_A", "Name",              5, name,   0, none,     0, 0,   0) \
  X(ext_name_b,   "Extended_HiScores_B", "Name",              5, name,   0, none,     0, 0,   0) \
  X(ext_stamp_a,  "Extended_HiScores_A", "Stamp",             5, text,   0, none,     0, 0,   0) \
  X(ext_stamp_b,  "Extended_HiScores_B", "Stamp",             5, text,   0, none,     0, 0,   0) \
  X(slot,         "State",               "Slot_",             3, text,   0, none,     0, 0,   0) \
  X(slot_stamp,   "State",               "Stamp",             3, text,   0, none,     0, 0,   0)
// clang-format on

namespace keys {
// clang-format off
#define VZ_KEY_DEF(name, section, key, count, kind, absent, rule, lo, hi, out_of_range) \
  inline constexpr KeyDef name{section, key, count, KeyKind::kind, absent, RangeRule::rule, \
                               lo, hi, out_of_range};
// clang-format on
VZ_SETTING_KEYS(VZ_KEY_DEF)
#undef VZ_KEY_DEF
}  // namespace keys

// Every key definition, for tools and tests.
std::span<const KeyDef> key_table();

// The key's name; numbered keys take their number without padding ("Score3", "Slot_2").
std::string key_name(const KeyDef& def, int n = 0);

// One key's new value, for writing several keys at once with save_all. A number is
// written as its plain decimal text.
SettingWrite key_write(const KeyDef& def, std::string text, int n = 0);
SettingWrite key_write(const KeyDef& def, int value, int n = 0);
// Writes one key; false when the store could not be written.
bool save_key(SettingsStore& store, const KeyDef& def, std::string text, int n = 0);
bool save_key(SettingsStore& store, const KeyDef& def, int value, int n = 0);

// A number key read by its leading number, then its range rule.
double read_number(SettingsStore& store, const KeyDef& def, int n = 0);
// The same, stored into a whole number after the range rule has seen the number as
// read. A quantity takes the nearest (halves to even); a choice with a fraction
// equals none of its values and becomes kNoChoice.
int read_int(SettingsStore& store, const KeyDef& def, int n = 0);
// Not 0, 1, 2 or 210: what every test of a choice key says of a fraction.
inline constexpr int kNoChoice = -1;
// A name key: empty or longer than three characters reads as "???".
std::string read_name(SettingsStore& store, const KeyDef& def, int n = 0);
std::string read_text(SettingsStore& store, const KeyDef& def, int n = 0);

// The value rule alone, applied to stored text.
double number_from_text(const KeyDef& def, std::string_view text);
std::string name_from_text(std::string_view text);

}  // namespace vz
