// SPDX-License-Identifier: MIT
// The settings file as the program may find it, whatever it holds: its text reads
// back byte for byte, a write changes only the line of its key, writing keys into
// the file keeps every value the writes leave alone, the written values read back
// exactly, and a file the store wrote is written again unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "posix/ini_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace vz::fuzz {
namespace {

using Key = std::pair<std::string, std::string>;

// Every key the program reads or writes.
const std::vector<Key>& program_keys() {
  static const std::vector<Key> all = [] {
    std::vector<Key> keys;
    for (const KeyDef& def : key_table()) {
      for (int n = def.count == 0 ? 0 : 1; n <= def.count; ++n) {
        keys.emplace_back(std::string(def.section), key_name(def, n));
      }
    }
    return keys;
  }();
  return all;
}

std::string file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string describe(const Key& k) {
  return "[" + k.first + "] " + k.second;
}

// What is left of `before` outside the start and end it shares with `after`.
std::string_view changed_part(std::string_view before, std::string_view after) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  return before.substr(head, before.size() - head - tail);
}

// One write at a time into the text itself: the text of the other lines stays, and
// the key reads back.
void check_text_writes(const std::string& file, const std::vector<SettingWrite>& writes) {
  std::string before = file;
  for (const SettingWrite& w : writes) {
    IniText text(before);
    text.set(w.section, w.key, w.value);
    const std::string after = text.text();
    check(text.get(w.section, w.key) == w.value, "a key set in the text reads back wrong");
    const std::string_view gone = changed_part(before, after);
    check(
        std::count_if(gone.begin(), gone.end(), [](char c) { return c == '\n' || c == '\r'; }) <= 2,
        "setting " + describe({w.section, w.key}) + " changed more than its own line");
    before = after;
  }
}

void check_reads(IniStore& store, const std::map<Key, std::string>& expected, const char* who) {
  for (const auto& [key, value] : expected) {
    check(store.get(key.first, key.second) == value,
          std::string(who) + " reads " + describe(key) + " wrong");
  }
}

}  // namespace
}  // namespace vz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz;
  using namespace vz::fuzz;
  FuzzedDataProvider in(data, size);
  // Up to three writes of any text into the program's keys, taken from the input's
  // end; the rest is the file.
  std::vector<SettingWrite> writes;
  const int count = in.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < count; ++i) {
    const Key& k =
        program_keys()[in.ConsumeIntegralInRange<std::size_t>(0, program_keys().size() - 1)];
    writes.push_back({k.first, k.second, in.ConsumeRandomLengthString(40)});
  }
  const std::string file = in.ConsumeRemainingBytesAsString();
  check(IniText(file).text() == file, "the text does not come back byte for byte");
  check_text_writes(file, writes);
  const std::string path = scratch_file("settings.ini", file);

  IniStore store(path);
  std::map<Key, std::string> expected;
  for (const Key& k : program_keys()) expected[k] = store.get(k.first, k.second);
  check(store.save_all(writes), "the write failed");
  for (const SettingWrite& w : writes) expected[{w.section, w.key}] = w.value;
  check_reads(store, expected, "the writer");
  IniStore fresh(path);
  check_reads(fresh, expected, "a new reader");

  // The store's own file, with the same values written again, stays as it is.
  const std::string written = file_bytes(path);
  check(fresh.save_all(writes), "the second write failed");
  check(file_bytes(path) == written, "writing the same values again changed the file");
  return 0;
}
