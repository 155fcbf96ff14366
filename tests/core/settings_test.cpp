// SPDX-License-Identifier: MIT
#include "core/settings.h"

#include <gtest/gtest.h>

#include "tests/support/virtual_host.h"

namespace vz {
namespace {

TEST(SettingsKeys, EveryRangeRuleFromTheTable) {
  const struct {
    const KeyDef& def;
    const char* stored;
    double reads_as;
  } cases[] = {
      {keys::viewed, "", 0},           {keys::viewed, "210", 210},
      {keys::viewed, "7", 7},          {keys::ext_hiscore, "", 1},
      {keys::ext_hiscore, "7", 1},     {keys::ext_hiscore, "0", 0},
      {keys::ext_hiscore, "1", 1},     {keys::ext_hiscore, "abc", 0},
      {keys::brightness, "", 0},       {keys::brightness, "1", 1},
      {keys::brightness, "5", 0},      {keys::brightness, "0.5", 0},
      {keys::alarm_active, "-3", 0},   {keys::alarm_active, "1", 1},
      {keys::alarm_hora, "24", 0},     {keys::alarm_hora, "-1", 0},
      {keys::alarm_hora, "23", 23},    {keys::alarm_hora, "25", 0},
      {keys::alarm_minuto, "60", 0},   {keys::alarm_minuto, "59", 59},
      {keys::alarm_minuto, "75", 0},   {keys::use_dir_keys, "-1", -1},
      {keys::use_dir_keys, "1", 1},    {keys::nt, "1", 1},
      {keys::use_joystick, "1", 1},    {keys::use_joystick, "2", 0},
      {keys::joy_def, "1", 1},         {keys::joy_eq, "2", 2},
      {keys::hiscore_a, "999", 999},   {keys::hiscore_b, "1000", 0},
      {keys::hiscore_a, "-5", 0},      {keys::ext_score_a, "1000", 0},
      {keys::ext_score_b, "12ab", 12},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(number_from_text(c.def, c.stored), c.reads_as)
        << c.def.section << "/" << c.def.key << " = '" << c.stored << "'";
  }
}

TEST(SettingsKeys, FractionsAreComparedAsRead) {
  const struct {
    const KeyDef& def;
    const char* stored;
    int stored_as;
  } cases[] = {
      // Choices: a fraction equals none of the values the program looks for.
      {keys::use_dir_keys, "1.4", kNoChoice},
      {keys::use_dir_keys, "0.6", kNoChoice},  // not the 0 that exit turns into -1 either
      {keys::use_dir_keys, "1.0", 1},
      {keys::nt, "0.4", kNoChoice},  // not 0: the joystick is off
      {keys::joy_eq, "1.6", kNoChoice},
      {keys::joy_eq, "0.4", kNoChoice},
      {keys::joy_def, "0.4", kNoChoice},  // not 0: a map was saved
      {keys::viewed, "210.4", kNoChoice},
      {keys::alarm_active, "0.6", 0},  // neither armed nor off: out of range
      {keys::alarm_active, "0.4", 0},
      {keys::brightness, "0.6", 0},
      {keys::ext_hiscore, "0.4", 1},
      // Quantities: the range test sees the fraction, then the nearest whole number.
      {keys::alarm_hora, "7.4", 7},
      {keys::alarm_hora, "22.5", 22},
      {keys::alarm_hora, "22.6", 23},
      {keys::alarm_hora, "23.4", 0},  // above 23
      {keys::alarm_minuto, "-0.4", 0},
      {keys::hiscore_a, "998.6", 999},
      {keys::hiscore_a, "999.4", 0},
      {keys::ext_score_b, "12.7", 13},
  };
  for (const auto& c : cases) {
    test::MemoryStore store;
    store.set(std::string(c.def.section), key_name(c.def, 1), c.stored);
    EXPECT_EQ(read_int(store, c.def, 1), c.stored_as)
        << c.def.section << "/" << c.def.key << " = '" << c.stored << "'";
  }
}

// Whatever the text, a key with a valid set reads as a member of it or as the key's
// out-of-range value: the range test sees what the key is stored as.
TEST(SettingsKeys, EveryKeyReadsInsideItsRange) {
  const char* const texts[] = {"0",   "1",    "0.4",  "0.5",  "0.6",   "1.4",   "-0.4", "-0.6",
                               "2.5", "22.6", "23.5", "59.5", "998.6", "999.5", "1e9",  "-1e9"};
  for (const KeyDef& def : key_table()) {
    if (def.rule == RangeRule::none ||
        (def.kind != KeyKind::number && def.kind != KeyKind::choice)) {
      continue;
    }
    for (const char* text : texts) {
      test::MemoryStore store;
      store.set(std::string(def.section), key_name(def, 1), text);
      const int v = read_int(store, def, 1);
      const bool valid =
          def.rule == RangeRule::interval ? v >= def.lo && v <= def.hi : v == def.lo || v == def.hi;
      EXPECT_TRUE(valid || v == def.out_of_range)
          << def.section << "/" << def.key << " = '" << text << "' reads as " << v;
    }
  }
}

TEST(SettingsKeys, NamesOfOneToThreeCharacters) {
  EXPECT_EQ(name_from_text(""), "???");
  EXPECT_EQ(name_from_text("ABCD"), "???");
  EXPECT_EQ(name_from_text("ZOË"), "ZOË");  // three characters, four bytes
  EXPECT_EQ(name_from_text("..."), "...");
}

TEST(SettingsKeys, NumberedKeyNames) {
  EXPECT_EQ(key_name(keys::slot, 2), "Slot_2");
  EXPECT_EQ(key_name(keys::slot_stamp, 3), "Stamp3");
  EXPECT_EQ(key_name(keys::ext_score_a, 5), "Score5");
  EXPECT_EQ(key_name(keys::joy_eq, 6), "Joy_Eq6");
  EXPECT_EQ(key_name(keys::ext_hiscore), "Extended HiScore");
}

TEST(SettingsKeys, ReadsThroughTheStore) {
  test::MemoryStore store;
  store.set("Alarm", "Hora", "7");
  store.set("Setup", "NT", "99999999999999");  // saturates, still "not zero"
  store.set("Extended_HiScores_B", "Name2", "abcd");
  store.set("Alarm", "Minuto", "22.5");  // halves go to even
  EXPECT_EQ(read_int(store, keys::alarm_hora), 7);
  EXPECT_GT(read_int(store, keys::nt), 0);
  EXPECT_EQ(read_name(store, keys::ext_name_b, 2), "???");
  EXPECT_EQ(read_name(store, keys::ext_name_a, 1), "???");  // absent
  EXPECT_EQ(read_int(store, keys::alarm_minuto), 22);
  EXPECT_EQ(read_text(store, keys::slot, 1), "");
}

}  // namespace
}  // namespace vz
