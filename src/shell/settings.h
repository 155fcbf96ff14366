#pragma once
// Every section and key the program keeps, with how stored text reads back.

#include <span>
#include <string>
#include <string_view>

#include "core/settings_store.h"

namespace vz {

struct Machine;

enum class KeyKind {
  number,  // a quantity: a fraction is rounded once the range rule has passed it
  choice,  // names a setting; only whole values are ever compared with it
  name,
  text,
};

enum class RangeRule {
  none,      // any number is kept
  interval,  // valid from lo to hi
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

namespace keys {
// clang-format off
inline constexpr KeyDef viewed       {"General", "Viewed",            0, KeyKind::choice, 0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef ext_hiscore  {"Setup",   "Extended HiScore",  0, KeyKind::choice, 1, RangeRule::either,   0, 1,   1};
inline constexpr KeyDef brightness   {"Setup",   "Brightness",        0, KeyKind::choice, 0, RangeRule::either,   0, 1,   0};
inline constexpr KeyDef alarm_active {"Alarm",   "Active",            0, KeyKind::choice, 0, RangeRule::interval, 0, 1,   0};
inline constexpr KeyDef alarm_hora   {"Alarm",   "Hora",              0, KeyKind::number, 0, RangeRule::interval, 0, 23,  0};
inline constexpr KeyDef alarm_minuto {"Alarm",   "Minuto",            0, KeyKind::number, 0, RangeRule::interval, 0, 59,  0};
inline constexpr KeyDef use_dir_keys {"Setup",   "Use DirectionKeys", 0, KeyKind::choice, 0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef nt           {"Setup",   "NT",                0, KeyKind::choice, 0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef use_joystick {"Setup",   "Use Joystick",      0, KeyKind::choice, 0, RangeRule::either,   0, 1,   0};
inline constexpr KeyDef joy_def      {"Setup",   "Joy_Def",           0, KeyKind::choice, 0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef joy_eq       {"Setup",   "Joy_Eq",            6, KeyKind::choice, 0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef hiscore_a    {"HiScores", "GameA",            0, KeyKind::number, 0, RangeRule::interval, 0, 999, 0};
inline constexpr KeyDef hiscore_b    {"HiScores", "GameB",            0, KeyKind::number, 0, RangeRule::interval, 0, 999, 0};
inline constexpr KeyDef ext_score_a  {"Extended_HiScores_A", "Score", 5, KeyKind::number, 0, RangeRule::interval, 0, 999, 0};
inline constexpr KeyDef ext_score_b  {"Extended_HiScores_B", "Score", 5, KeyKind::number, 0, RangeRule::interval, 0, 999, 0};
inline constexpr KeyDef ext_name_a   {"Extended_HiScores_A", "Name",  5, KeyKind::name,   0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef ext_name_b   {"Extended_HiScores_B", "Name",  5, KeyKind::name,   0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef ext_stamp_a  {"Extended_HiScores_A", "Stamp", 5, KeyKind::text,   0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef ext_stamp_b  {"Extended_HiScores_B", "Stamp", 5, KeyKind::text,   0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef slot         {"State",   "Slot_",             3, KeyKind::text,   0, RangeRule::none,     0, 0,   0};
inline constexpr KeyDef slot_stamp   {"State",   "Stamp",             3, KeyKind::text,   0, RangeRule::none,     0, 0,   0};
// clang-format on
}  // namespace keys

// Every key definition, for tools and tests.
std::span<const KeyDef> key_table();

// The key's name; numbered keys take their number without padding ("Score3", "Slot_2").
std::string key_name(const KeyDef& def, int n = 0);

// Stored text, "" when absent.
std::string get_setting(Machine& m, const std::string& section, const std::string& key);
// Writes one key; false when the store could not be written.
bool save_setting(Machine& m, const std::string& section, const std::string& key,
                  const std::string& text);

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
