// SPDX-License-Identifier: MIT
// Prints every key the program keeps, as a new start would read it from the settings
// file given, one "[Section] Key=value" line each (control characters escaped), then
// whether the stored records carry matching stamps:
//   stamps Extended_HiScores_A ok|bad   (ranks with a score other than 0)
//   stamps State N ok|bad|empty          (slot N)
#include <cstdio>
#include <string>

#include "core/settings.h"
#include "posix/ini_store.h"
#include "tests/support/stored_records.h"

namespace {

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vz;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SETTINGS_FILE\n", argv[0]);
    return 2;
  }
  IniStore store(argv[1]);
  for (const KeyDef& def : key_table()) {
    for (int n = def.count == 0 ? 0 : 1; n <= def.count; ++n) {
      const std::string key = key_name(def, n);
      std::printf("[%s] %s=%s\n", std::string(def.section).c_str(), key.c_str(),
                  printable(store.get(std::string(def.section), key)).c_str());
    }
  }
  for (int game : {1, 2}) {
    std::printf("stamps %s %s\n", game == 1 ? "Extended_HiScores_A" : "Extended_HiScores_B",
                test::table_stamps_match(store, game) ? "ok" : "bad");
  }
  for (int n = 1; n <= 3; ++n) {
    const test::StoredSlot slot = test::stored_slot(store, n);
    std::printf("stamps State %d %s\n", n,
                slot == test::StoredSlot::empty     ? "empty"
                : slot == test::StoredSlot::stamped ? "ok"
                                                    : "bad");
  }
  return 0;
}
